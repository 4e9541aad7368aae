// Rows of 4-byte pixels reduced and composed by their alpha
// (platform/alpha_rows.h) for the DOS build, where DOSBox and the
// processors of the time take about a cycle an instruction: a pixel is a
// string load, the alpha's compare and borrow into a byte of 0xFF or 0,
// the AND, one multiplication and a shift that gather the index, the OR
// of the two and a string store, nine instructions with the loop's own.
// DS and ES both hold the data segment in every DOS program of ours.
#include "platform/alpha_rows.h"

void ReduceAlphaRow(const uint8_t* pixels, int32_t width, uint32_t gather, uint8_t* out) {
  if (width <= 0) return;
  uint32_t count = static_cast<uint32_t>(width);
  asm volatile(
      "1:\n\t"
      "addr32 lodsl\n\t"
      "cmpl $0x80000000, -4(%%esi)\n\t"  // a borrow where the alpha is below 128
      "sbbb %%dl, %%dl\n\t"
      "andl $0xC0C0C0, %%eax\n\t"
      "imull %%ebx, %%eax\n\t"
      "shrl $24, %%eax\n\t"
      "orb %%dl, %%al\n\t"
      "addr32 stosb\n\t"
      "addr32 loop 1b"
      : "+S"(pixels), "+D"(out), "+c"(count)
      : "b"(gather)
      : "eax", "edx", "memory", "cc");
}
