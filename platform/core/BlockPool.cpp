/*
 * Serves small requests from one free list per size class and passes larger ones to the heap.
 * allocate rounds the request up to a class, refills an empty list from a new heap chunk and pops
 * its head; deallocate works the class out again from the byte count and pushes the block back.
 * Chunks stay with the pool until its destructor. The lists and counters have no lock, so calls
 * must stay on one thread.
 */
#include "platform/core/BlockPool.h"

#include <bit>
#include <cassert>

#if defined(ENGINE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define ENGINE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENGINE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define ENGINE_POOL_OLDEST_FIRST 1
#else
#define ENGINE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#define ENGINE_POOL_OLDEST_FIRST 0
#endif

namespace engine {
namespace {

constexpr std::size_t kChunkBytes = 16 * 1024;  // a refill takes at least this much at once

}  // namespace

BlockPool::BlockPool() = default;

BlockPool::~BlockPool() {
    for (const Chunk& chunk : chunks_) {
        ENGINE_POOL_UNPOISON(chunk.memory, chunk.bytes);
        ::operator delete(chunk.memory);
    }
}

BlockPool& BlockPool::shared() {
    // Never destroyed: objects of static storage may give their blocks back after main returns.
    static BlockPool* pool = new BlockPool;
    return *pool;
}

// Gives the index into classes_, or -1 for a request that goes to the heap. Taking one off first
// keeps exact sizes in their own class: 16 gives 0 and 17 gives 1; 1024 gives 32, 1025 gives 33
// and 65536 gives 38, the last.
int BlockPool::classOf(std::size_t bytes) {
    if (bytes <= static_cast<std::size_t>(kSmallStep * kSmallClasses))
        return bytes == 0 ? 0 : static_cast<int>((bytes - 1) / kSmallStep);
    if (bytes > kLargestBlock) return -1;
    // 513 .. 1024 -> the first large class, and so on by powers of two.
    return kSmallClasses + static_cast<int>(std::bit_width((bytes - 1) >> 10));
}

std::size_t BlockPool::classSize(int sizeClass) {
    if (sizeClass < kSmallClasses) return static_cast<std::size_t>(sizeClass + 1) * kSmallStep;
    return std::size_t{1024} << (sizeClass - kSmallClasses);
}

std::size_t BlockPool::blockSize(std::size_t bytes) {
    const int c = classOf(bytes);
    return c < 0 ? bytes : classSize(c);
}

void BlockPool::checkThread() {
#ifndef NDEBUG
    if (thread_ == std::thread::id{}) thread_ = std::this_thread::get_id();
    assert(thread_ == std::this_thread::get_id() && "the block pool is for the main thread only");
#endif
}

void BlockPool::push(SizeClass& list, void* block, std::size_t size) noexcept {
    auto* free = static_cast<FreeBlock*>(block);
    ENGINE_POOL_UNPOISON(free, sizeof(FreeBlock));
    if (ENGINE_POOL_OLDEST_FIRST) {
        free->next = nullptr;
        if (list.tail) {
            // The old tail is itself a poisoned free block, so it is opened just long enough to
            // write its link.
            ENGINE_POOL_UNPOISON(list.tail, sizeof(FreeBlock));
            list.tail->next = free;
            ENGINE_POOL_POISON(list.tail, sizeof(FreeBlock));
        } else {
            list.head = free;
        }
        list.tail = free;
    } else {
        free->next = list.head;
        list.head = free;
        if (!list.tail) list.tail = free;
    }
    ENGINE_POOL_POISON(block, size);
}

void BlockPool::refill(int sizeClass) {
    const std::size_t size = classSize(sizeClass);
    // The 48-byte class gets 341 blocks from one chunk of 16368 bytes; classes of 16 KiB and up
    // get a single block.
    const std::size_t count = size >= kChunkBytes ? 1 : kChunkBytes / size;
    // ::operator new, not malloc: whoever counts the program's allocations sees the pool grow.
    auto* chunk = static_cast<std::byte*>(::operator new(size* count));
    chunks_.push_back({chunk, size * count});
    reserved_ += size * count;
    SizeClass& list = classes_[sizeClass];
    for (std::size_t i = 0; i < count; ++i) push(list, chunk + i * size, size);
}

void* BlockPool::allocate(std::size_t bytes) {
    checkThread();
    const int c = classOf(bytes);
    if (c < 0) {
        ++inUse_;
        return ::operator new(bytes);
    }
    SizeClass& list = classes_[c];
    if (!list.head) refill(c);
    FreeBlock* block = list.head;
    ENGINE_POOL_UNPOISON(block, sizeof(FreeBlock));
    list.head = block->next;
    // With a stale tail, the oldest-first push would link behind a block already handed out and
    // leave head null.
    if (!list.head) list.tail = nullptr;
    // Closes the link bytes again before opening just what was asked for: 20 bytes from a 32-byte
    // block leave the last 12 poisoned.
    ENGINE_POOL_POISON(block, sizeof(FreeBlock));
    ENGINE_POOL_UNPOISON(block, bytes == 0 ? 1 : bytes);
    ++inUse_;
    return block;
}

void BlockPool::deallocate(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    checkThread();
    --inUse_;
    const int c = classOf(bytes);
    if (c < 0) {
        ::operator delete(block);
        return;
    }
    push(classes_[c], block, blockSize(bytes));
}

}  // namespace engine
