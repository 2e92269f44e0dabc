#pragma once
// HeapCount: counts the heap allocations (malloc, operator new and everything built on them) that the
// calling thread makes while it exists. It listens through AddressSanitizer's allocator hooks, so it
// counts only in sanitized builds (the tests' own build); elsewhere `available()` is false and the
// benchmarks' counter (bench/CountAllocations.h) is the one to read.
#include <cstddef>
#include <cstdint>

#include "platform/core/BlockPool.h"  // ENGINE_ADDRESS_SANITIZER

#if defined(ENGINE_ADDRESS_SANITIZER)
#include <sanitizer/common_interface_defs.h>
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace testsupport {

class HeapCount {
public:
    /// With `printStacks`, each allocation counted prints its call stack to stderr, for a test that
    /// expects none to show where one came from.
    explicit HeapCount(bool printStacks = false) {
        install();
        printing() = printStacks;
        counted() = 0;
        armed() = true;
    }
    ~HeapCount() { armed() = false; }
    HeapCount(const HeapCount&) = delete;
    HeapCount& operator=(const HeapCount&) = delete;

    static bool available() { return install(); }
    /// Allocations made on this thread since the count began.
    std::uint64_t allocations() const { return counted(); }

private:
    // Per thread: the mixer's and the sound synthesiser's threads allocate as they please.
    static bool& armed() {
        static thread_local bool on = false;
        return on;
    }
    static bool& printing() {
        static thread_local bool on = false;
        return on;
    }
    static std::uint64_t& counted() {
        static thread_local std::uint64_t n = 0;
        return n;
    }
    static bool install() {
#if defined(ENGINE_ADDRESS_SANITIZER)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(
                                          [](const volatile void*, std::size_t) {
                                              if (!armed()) return;
                                              ++counted();
                                              if (!printing()) return;
                                              armed() = false;  // the printing allocates too
                                              __sanitizer_print_stack_trace();
                                              armed() = true;
                                          },
                                          [](const volatile void*) {}) != 0;
        return installed;
#else
        return false;
#endif
    }
};

}  // namespace testsupport
