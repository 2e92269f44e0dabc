#pragma once
// Every scene object and component is an Object: it owns a slot in one handle table, so that code
// outside its owner can hold a Ref (index + generation) that reads as empty once the object is gone.
// Objects live in the engine's block pool (BlockPool.h): a cascade makes and removes hundreds a second.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

struct Handle {
    std::uint32_t index = 0;  // 0 is the empty handle
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's handle; stays the same for its whole life.
    Handle handle() const { return handle_; }

    /// The live object a handle names, or nullptr once that object has been deleted.
    static Object* resolve(Handle h);

    /// Number of live objects (for leak checks in tests).
    static std::size_t liveCount();

    // Every object and component, whatever its class, is allocated from the shared block pool; the
    // size the deleting destructor passes back is that of the object's own class.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* object, std::size_t bytes) noexcept;
    // Over-aligned classes and placement go where they would without the pool.
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* object, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(object, alignment);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

private:
    Handle handle_;
};

}  // namespace engine
