// Far blocks under DOS: conventional memory reached through FS and ES at
// 16-bit offsets, never through an offset from DS beyond the data segment,
// so the same moves are right in real mode, flat or not, and under a
// virtual-8086 monitor. A block is at most 64 KB, so every offset and
// every end of a move stays within FFFFh of its segment.
#include "platform/far_memory.h"

#include "platform/dos/dos_memory.h"

bool TakeFarBlock(uint32_t bytes, FarBlock* block) {
  block->handle = 0;
  block->bytes = 0;
  if (bytes == 0 || bytes > kFarBlockMostBytes) return false;
  uint32_t segment;
  uint32_t largest;
  if (!DosAllocate((bytes + 15) / 16, &segment, &largest)) return false;
  block->handle = static_cast<uint16_t>(segment);
  block->bytes = bytes;
  return true;
}

void ReleaseFarBlock(FarBlock* block) {
  if (block->handle != 0) DosFree(block->handle);
  block->handle = 0;
  block->bytes = 0;
}

// Both moves go by double words and then the last bytes, through ESI and
// EDI like the runtime's own copies (no offset passes FFFFh, as a block
// ends there at most); the direction flag is clear, as the compiler's
// code keeps it.
void CopyToFar(const FarBlock* block, uint32_t offset, const uint8_t* from, uint32_t count) {
  uint32_t si = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(from));
  uint32_t di = offset;
  uint32_t dwords = count >> 2;
  uint32_t bytes = count & 3;
  asm volatile(
      "pushw %%es\n\t"
      "movw %w[segment], %%es\n\t"
      "rep movsl (%%esi), %%es:(%%edi)\n\t"
      "movl %[bytes], %%ecx\n\t"
      "rep movsb (%%esi), %%es:(%%edi)\n\t"
      "popw %%es"
      : "+D"(di), "+S"(si), "+c"(dwords)
      : [segment] "a"(static_cast<uint32_t>(block->handle)), [bytes] "d"(bytes)
      : "memory");
}

void CopyFromFar(uint8_t* to, const FarBlock* block, uint32_t offset, uint32_t count) {
  uint32_t si = offset;
  uint32_t di = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(to));
  uint32_t dwords = count >> 2;
  uint32_t bytes = count & 3;
  asm volatile(
      "movw %w[segment], %%fs\n\t"
      "rep movsl %%fs:(%%esi), %%es:(%%edi)\n\t"
      "movl %[bytes], %%ecx\n\t"
      "rep movsb %%fs:(%%esi), %%es:(%%edi)"
      : "+D"(di), "+S"(si), "+c"(dwords)
      : [segment] "a"(static_cast<uint32_t>(block->handle)), [bytes] "d"(bytes)
      : "memory");
}
