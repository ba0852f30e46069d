#pragma once
// Heap blocks of the whole test program, counted by its replaced global operator new and
// delete: counted, not measured (the C library's own caches of freed blocks would read as
// growth in mallinfo). Under AddressSanitizer nothing is replaced, since that would bypass
// the sanitizer's allocator: Counting() is false and the counts stay 0.
namespace HeapCount {
bool Counting();
// Blocks allocated and not yet freed.
long LiveBlocks();
// Every allocation so far.
long Allocations();
}  // namespace HeapCount
