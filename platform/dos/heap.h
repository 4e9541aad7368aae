// The heap behind malloc and free: first fit over the memory between the
// program's data and its stack, and over a second arena beyond the
// program's segment when one is added. Plain code.
#ifndef PLATFORM_DOS_HEAP_H
#define PLATFORM_DOS_HEAP_H

#include <cstddef>

// Takes the arena [base, base + size); any earlier arena is forgotten.
void HeapInit(void* base, size_t size);
// Adds [base, base + size) as a further arena, tried after the first; at
// most one is added, and one too small for a block is ignored.
void HeapAddArena(void* base, size_t size);
// A block of at least size bytes, 4-aligned, from the first arena with
// room, or a null pointer when none has room (also for size 0).
void* HeapAllocate(size_t size);
// Gives a block back; a null pointer, or one not handed out by
// HeapAllocate and still in use, is ignored.
void HeapRelease(void* block);

#endif
