#include "platform/dos/dos_memory.h"

int DosAllocate(uint32_t paragraphs, uint32_t* segment, uint32_t* largest) {
  uint32_t ax = 0x4800;
  uint32_t bx = paragraphs;
  bool failed;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "=@ccc"(failed) : : "memory");
  *segment = ax & 0xFFFF;
  *largest = bx & 0xFFFF;
  return !failed;
}

void DosFree(uint32_t segment) {
  asm volatile(
      "pushw %%es\n\t"
      "movw %w0, %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      :
      : "r"(segment), "a"(0x4900)
      : "memory", "cc");
}
