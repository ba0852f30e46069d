/*
 * Keeps one free list per size class for each thread. Allocate pops a block from the calling
 * thread's list or asks the heap for one, Free pushes it onto the list of the thread that calls
 * it, and Reserve fills a list ahead of use. All of them choose the list through Pooled and
 * ClassOf, so Free must be given the size that Allocate got.
 */
#include "BlockPool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RS_BLOCK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RS_BLOCK_POOL_OFF 1
#endif
#endif

namespace {
constexpr size_t kGranule = 32;
constexpr size_t kClasses = BlockPool::kLargest / kGranule;

// A block waiting for reuse holds the link to the next one.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<size_t, kClasses> counts{};
    ~Pool() {
        for (FreeBlock* head : heads)
            while (head) {
                // The link lives inside the block, so it is read before the block is deleted.
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        gone = true;
    }
    // Set once the thread's pool is torn down: blocks given back later go to the heap.
    static thread_local bool gone;
};
thread_local bool Pool::gone = false;

Pool& ThisThread() {
    static thread_local Pool pool;
    return pool;
}

// The class of a size (1 to kLargest), and the size of its blocks.
size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }
// Sizes 33 to 64 share class 1, with 64-byte blocks; 2048 falls in class 63, the last.
size_t BlockSize(size_t cls) { return (cls + 1) * kGranule; }

bool Pooled(size_t size) {
#ifdef RS_BLOCK_POOL_OFF
    (void)size;
    return false;
#else
    // Size 0 would wrap around in ClassOf. The gone test comes before any use of ThisThread(),
    // which must not be touched after its destruction.
    return size > 0 && size <= BlockPool::kLargest && !Pool::gone;
#endif
}
}  // namespace

namespace BlockPool {
void* Allocate(size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    Pool& pool = ThisThread();
    const size_t cls = ClassOf(size);
    if (FreeBlock* block = pool.heads[cls]) {
        pool.heads[cls] = block->next;
        --pool.counts[cls];
        return block;
    }
    // The full class size, not the requested one, so the block fits any later request of its
    // class.
    return ::operator new(BlockSize(cls));
}

void Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThisThread();
    const size_t cls = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.heads[cls];
    pool.heads[cls] = b;
    ++pool.counts[cls];
}

void Reserve(size_t size, size_t count) {
    if (!Pooled(size)) return;
    Pool& pool = ThisThread();
    const size_t cls = ClassOf(size);
    while (pool.counts[cls] < count) {
        auto* b = static_cast<FreeBlock*>(::operator new(BlockSize(cls)));
        b->next = pool.heads[cls];
        pool.heads[cls] = b;
        ++pool.counts[cls];
    }
}

size_t ReadyCount(size_t size) { return Pooled(size) ? ThisThread().counts[ClassOf(size)] : 0; }
}  // namespace BlockPool
