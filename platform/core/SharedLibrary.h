#pragma once
// A shared library opened by name when it is first needed, not by the loader at exec: what only some
// runs use (the network, desktop notifications) then costs a start nothing. Desktop only.
//
//   SharedLibrary lib = SharedLibrary::open("libexample.so.1");
//   auto* fn = lib.symbol<int (*)(int)>("example_call");   // nullptr when the library or name is missing
#include <string>

namespace engine {

class SharedLibrary {
public:
    SharedLibrary() = default;
    /// Opens `soname` (the versioned name, as a package installs it); a library that cannot be opened
    /// gives an empty SharedLibrary whose error() says why.
    static SharedLibrary open(const std::string& soname);
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    /// The named function of the library (or of a library it depends on); nullptr, with error() set,
    /// when it has none.
    template <class Fn>
    Fn symbol(const char* name) {
        return reinterpret_cast<Fn>(address(name));
    }

private:
    void* address(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
