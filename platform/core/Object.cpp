/*
 * Gives every Object a numbered slot in one shared table and checks handles against it.
 * Construction takes a freed slot if there is one, destruction raises the slot's generation, and
 * resolve compares generations, so a handle kept past its object's end does not find the slot's
 * next user.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/BlockPool.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

}  // namespace

Object::Object() {
    HandleTable& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

// Runs after the derived destructors, so the handle still resolves while those are at work.
Object::~Object() {
    HandleTable& t = table();
    Slot& slot = t.slots[handle_.index];
    slot.object = nullptr;
    ++slot.generation;  // every handle to this slot now reads empty
    t.free.push_back(handle_.index);
    --t.live;
}

Object* Object::resolve(Handle h) {
    if (h.index == 0) return nullptr;
    const HandleTable& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[h.index];
    // When slot 5 is freed at generation 1, its next object gets generation 2, and an old handle
    // {5, 1} no longer matches.
    return slot.generation == h.generation ? slot.object : nullptr;
}

std::size_t Object::liveCount() {
    return table().live;
}

void* Object::operator new(std::size_t bytes) {
    return BlockPool::shared().allocate(bytes);
}

void Object::operator delete(void* object, std::size_t bytes) noexcept {
    BlockPool::shared().deallocate(object, bytes);
}

}  // namespace engine
