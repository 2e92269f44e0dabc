/*
 * Owns at most one dlopen handle, handed on by moves and closed by whichever object holds it last,
 * and reports a failed open or lookup as a null plus a text in error_, not as an exception.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace engine {

SharedLibrary SharedLibrary::open(const std::string& soname) {
    SharedLibrary lib;
    // Bound at once: a missing function shows here, not as a crash at its first call.
    lib.handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle_) {
        const char* why = dlerror();
        lib.error_ = why ? why : soname + " could not be opened";
    }
    return lib;
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_) dlclose(handle_);
        // Nulling the source keeps its destructor from closing the same handle a second time.
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

void* SharedLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    // Clears any message left from earlier, so that the one read after a failed dlsym belongs to
    // this lookup.
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found) {
        const char* why = dlerror();
        error_ = why ? why : std::string("no ") + name + " in the library";
    }
    return found;
}

}  // namespace engine
