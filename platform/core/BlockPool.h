#pragma once
// Memory kept for reuse by size: a block given back is held for the next request of its
// size class instead of going back to the heap. For what play makes and drops all the time
// (the frames of timed sequences, audio sources), so that once the first of them ran, or
// their owner reserved room at its set-up, steady play allocates nothing.
//
// Each thread has blocks of its own; a block may be given back on another thread. Large
// blocks go to the heap every time. Under AddressSanitizer every block comes from the heap
// and goes back to it, so that a use after free is still caught.
#include <cstddef>

namespace BlockPool {
inline constexpr size_t kLargest = 2048;  // bigger requests go to the heap every time

void* Allocate(size_t size);
// size: the one given to Allocate.
void Free(void* block, size_t size) noexcept;
// Keeps at least count blocks of this size ready.
void Reserve(size_t size, size_t count);
// Blocks held ready for requests of this size (0 for large sizes and under the sanitizer).
size_t ReadyCount(size_t size);
}  // namespace BlockPool
