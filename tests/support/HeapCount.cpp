/*
 * Replaces the global operator new and delete with versions over malloc and free that keep two
 * atomic counters, one of live blocks and one of allocations. The array, nothrow and sized forms
 * forward to a few base forms, so a block is counted once each way.
 */
#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RS_HEAP_COUNT_OFF 1
#endif

namespace {
std::atomic<long> g_liveBlocks{0};
std::atomic<long> g_allocations{0};
}  // namespace

namespace HeapCount {
#ifdef RS_HEAP_COUNT_OFF
bool Counting() { return false; }
#else
bool Counting() { return true; }
#endif
long LiveBlocks() { return g_liveBlocks.load(); }
long Allocations() { return g_allocations.load(); }
}  // namespace HeapCount

#ifndef RS_HEAP_COUNT_OFF
namespace {
void* Counted(void* p) {
    // A failed malloc passes through uncounted, leaving the caller to throw or return null.
    if (p) {
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
__attribute__((noinline)) void* operator new(std::size_t n) {
    // malloc(0) may return null, which would be taken for lack of memory here, so a request for 0
    // bytes asks for 1.
    if (void* p = Counted(std::malloc(n ? n : 1))) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Counted(std::malloc(n ? n : 1));
}
__attribute__((noinline)) void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    // Deleting null is legal and was never counted as a block, so it must not lower the live
    // count.
    if (!p) return;
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept { operator delete(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
#endif
