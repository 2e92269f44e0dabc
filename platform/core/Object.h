#pragma once
// Every scene object and component is an Object: it owns a slot in one handle table, so that code
// outside its owner can hold a Ref (index + generation) that reads as empty once the object is gone.
// Main thread only.
#include <cstdint>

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

private:
    Handle handle_;
};

}  // namespace engine
