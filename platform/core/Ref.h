#pragma once
// Ref<T>: a checked handle to a GameObject or Component. It never dangles: once the object has been
// removed (at the end of the frame in which it was destroyed) the Ref reads as empty.
#include <cassert>
#include <concepts>
#include <cstddef>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    Ref(T& object) : handle_(static_cast<const Object&>(object).handle()) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : handle_(other.handle()) {}

    /// The object, or nullptr when it was never set or is gone.
    T* get() const { return static_cast<T*>(Object::resolve(handle_)); }
    /// The object; asserts that it is there.
    T* operator->() const {
        T* object = get();
        assert(object && "Ref to a missing object");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    Handle handle() const { return handle_; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    void reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace engine
