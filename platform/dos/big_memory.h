// One block of memory beyond the program's segment, for flat real mode
// (platform/dos/flat_mode.h): extended memory from the XMS driver, or else
// conventional memory from DOS. The block is reached by an ordinary
// pointer, its linear address less the data segment's base, so only after
// EnterFlatMode has succeeded.
#ifndef PLATFORM_DOS_BIG_MEMORY_H
#define PLATFORM_DOS_BIG_MEMORY_H

#include <cstdint>

struct BigMemory {
  unsigned char* start;
  uint32_t bytes;
};

// Takes one block of at least minimum and at most wanted bytes: first
// from the XMS driver (allocated, locked, the A20 line enabled through the
// driver), else from DOS (INT 21h 48h). 1 with *block set; 0 when neither
// has minimum bytes free. At most one block is held at a time; it is given
// back by ReleaseBigMemory, which the program's exit runs, also on a break
// (Ctrl+C), which is turned into exit code 1.
int TakeBigMemory(uint32_t minimum, uint32_t wanted, BigMemory* block);

// Gives back the block held: XMS unlocked and freed and the A20 line left
// as the driver had it, or the DOS block freed. Nothing when none is held.
void ReleaseBigMemory(void);

#endif
