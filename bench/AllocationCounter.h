#pragma once
// Counts every heap allocation of the process, so a benchmark can report allocations per
// frame (counted, not guessed). Include it from exactly one file of a benchmark program:
// it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

// GCC pairs a replaced new with the library delete in inlined code and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Kept out of line so the compiler does not pair an inlined malloc with an inlined free.
#define RS_OUT_OF_LINE __attribute__((noinline))

RS_OUT_OF_LINE void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
RS_OUT_OF_LINE void* operator new[](std::size_t n) { return operator new(n); }
RS_OUT_OF_LINE void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
RS_OUT_OF_LINE void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
RS_OUT_OF_LINE void operator delete(void* p) noexcept { std::free(p); }
RS_OUT_OF_LINE void operator delete[](void* p) noexcept { std::free(p); }
RS_OUT_OF_LINE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
RS_OUT_OF_LINE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
