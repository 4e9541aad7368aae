// The heap behind malloc and free: first fit over one arena, the memory
// between the program's data and its stack. Plain code.
#ifndef PLATFORM_DOS_HEAP_H
#define PLATFORM_DOS_HEAP_H

#include <cstddef>

// Takes the arena [base, base + size); any earlier arena is forgotten.
void HeapInit(void* base, size_t size);
// A block of at least size bytes, 4-aligned, or a null pointer when the
// arena has no room (also for size 0).
void* HeapAllocate(size_t size);
// Gives a block back; a null pointer, or one not handed out by
// HeapAllocate and still in use, is ignored.
void HeapRelease(void* block);

#endif
