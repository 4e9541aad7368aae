// One raw block of memory beyond what the program holds in its own data,
// where a platform can give it at run time; what it is carved into is the
// caller's business (pixtak/image_rooms.cpp).
//
//   Linux  none: the fixed arrays of the host build are already large.
//   DOS    in flat real mode, one block beyond the program's 64 KB data
//          segment (extended memory, or else conventional memory). None
//          under a virtual-8086 monitor or short of memory.
#ifndef PLATFORM_LARGE_MEMORY_H
#define PLATFORM_LARGE_MEMORY_H

#include <cstdint>

struct LargeMemory {
  uint8_t* start;
  uint32_t bytes;
};

// Takes one block of at least least and at most most bytes, and besides
// it heap_bytes more that malloc may use from then on. True with *block
// set; false when the platform has none. Called once.
bool TakeLargeMemory(uint32_t heap_bytes, uint32_t least, uint32_t most, LargeMemory* block);

// Hands the platform a room of the program's own data that the caller
// leaves unused once it has the large block, for the platform's transfers
// of data beyond its reach: under DOS the file reads and writes into the
// block, which DOS cannot address, go through it piece by piece (each
// piece a DOS call) instead of through 512 bytes of its own. Linux keeps
// nothing. The room must stay unused from then on.
void GiveTransferRoom(uint8_t* room, uint32_t bytes);

#endif
