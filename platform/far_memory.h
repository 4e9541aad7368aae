// Memory beyond the program's own data, held by a handle and reached only
// through the copies here.
//
// A real-mode program reaches its 64 KB data segment by ordinary pointers.
// Memory beyond it can be reached by a pointer only in flat real mode,
// which a virtual-8086 monitor (upper memory managers, a multitasker's DOS
// box) makes impossible: there every offset beyond FFFFh faults. A
// FarBlock is therefore no pointer at all. Its bytes are copied in and out
// of the program's own data by the calls below, which under DOS load a
// segment register with the block's segment and move at 16-bit offsets, a
// way that is right in real mode and under every such monitor alike.
//
//   Linux  the block is memory of the process, for the host's tests and
//          tools; offsets past the block end the program at once.
//   DOS    a block of conventional memory from DOS (INT 21h 48h), at most
//          64 KB, given back by ReleaseFarBlock and at the program's exit.
#ifndef PLATFORM_FAR_MEMORY_H
#define PLATFORM_FAR_MEMORY_H

#include <cstdint>

enum { kFarBlockMostBytes = 65536 };

struct FarBlock {
  uint16_t handle;  // DOS: the block's segment; 0 for no block
  uint32_t bytes;
};

// Takes a block of bytes (1 to kFarBlockMostBytes). False, with *block
// empty, when the platform has no such block free.
bool TakeFarBlock(uint32_t bytes, FarBlock* block);

// Gives the block back and empties *block; nothing for an empty block.
void ReleaseFarBlock(FarBlock* block);

// Copies count bytes of the program's data at from to offset of block,
// and back. offset + count stays within the block's bytes.
void CopyToFar(const FarBlock* block, uint32_t offset, const uint8_t* from, uint32_t count);
void CopyFromFar(uint8_t* to, const FarBlock* block, uint32_t offset, uint32_t count);

#endif
