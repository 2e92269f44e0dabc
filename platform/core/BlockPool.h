#pragma once
// BlockPool: size-class free lists for the engine's many small allocations that come and go every frame
// (scene objects, components, their child and component lists, the scene's bookkeeping). A cascade
// makes and removes hundreds of objects a second; taking each from the heap costs a malloc and a free,
// and makes the frame's time depend on the allocator's mood. A freed block goes back on the list of
// its size class and serves the next request of that class, so once a level has run for a while no
// frame asks the heap for anything.
//
// Promises:
//  * allocate(n) returns memory aligned to kAlignment (16), not in use by anything else, until
//    deallocate(p, n) is called with the same n. Requests above kLargestBlock go to the heap directly.
//  * Memory taken from the heap is kept for the pool's life and reused; the shared pool lives as long
//    as the process, so blocks may be freed by static objects at exit.
//  * Main thread only, like the rest of the engine (asserted in debug builds).
//  * Under AddressSanitizer a free block is poisoned and blocks are reused oldest first, so a stale
//    pointer into a removed object is reported until its block is handed out again; the bytes of a
//    block past the size asked for stay poisoned, so overruns are caught as well.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// 1 when built with AddressSanitizer (GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

class BlockPool {
public:
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kLargestBlock = 64 * 1024;

    BlockPool();
    ~BlockPool();  // gives every chunk back to the heap: no block may be in use any more
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// A block of at least `bytes` (0 counts as 1), aligned to kAlignment. Throws std::bad_alloc.
    void* allocate(std::size_t bytes);
    /// Gives back a block from allocate(bytes); nullptr is ignored.
    void deallocate(void* block, std::size_t bytes) noexcept;

    /// Bytes this pool has taken from the heap for its size classes (not the large requests).
    std::size_t reservedBytes() const { return reserved_; }
    /// Blocks handed out and not yet given back, large requests included.
    std::size_t blocksInUse() const { return inUse_; }
    /// The size of the block a request of `bytes` gets (itself when it goes to the heap).
    static std::size_t blockSize(std::size_t bytes);

    /// The pool every engine object and pooled container uses.
    static BlockPool& shared();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* head = nullptr;
        FreeBlock* tail = nullptr;  // for oldest-first reuse under AddressSanitizer
    };
    struct Chunk {
        void* memory;
        std::size_t bytes;
    };
    static int classOf(std::size_t bytes);
    static std::size_t classSize(int sizeClass);
    void refill(int sizeClass);
    void push(SizeClass& list, void* block, std::size_t size) noexcept;
    void checkThread();

    static constexpr int kSmallStep = 16, kSmallClasses = 32;  // 16 .. 512 bytes, in steps of 16
    static constexpr int kLargeClasses = 7;                    // 1 KiB .. 64 KiB, powers of two
    SizeClass classes_[kSmallClasses + kLargeClasses];
    std::vector<Chunk> chunks_;
    std::size_t reserved_ = 0;
    std::size_t inUse_ = 0;
    std::thread::id thread_;  // the first thread that used the pool (debug builds)
};

/// A standard allocator over the shared pool, for containers that grow and shrink every frame.
template <class T>
struct PoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= BlockPool::kAlignment, "the pool aligns to 16 bytes");

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::shared().allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::shared().deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

/// A vector whose storage comes from the shared pool.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
