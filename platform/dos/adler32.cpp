// Adler-32 (platform/png/adler32.h) for the DOS build, where the compiler
// spreads the sixteen bytes of an unrolled turn over the stack. Here the
// sums stay in EBX and EDX: each byte is one load into AL and two adds.
// Both sums stay below 2^32 for kAdlerRun bytes from sums below the base,
// so the two divisions come once a run.
#include "platform/png/adler32.h"

namespace {

enum : uint32_t { kAdlerBase = 65521, kAdlerRun = 5552 };

}  // namespace

uint32_t Adler32Update(uint32_t adler, const uint8_t* bytes, uint32_t count) {
  uint32_t low = adler & 0xFFFF;
  uint32_t high = adler >> 16;
  while (count > 0) {
    uint32_t step = count < kAdlerRun ? count : kAdlerRun;
    count -= step;
    uint32_t turns = step >> 4;
    if (turns > 0) {
      asm volatile(
          "xorl %%eax, %%eax\n"
          "1:\n\t"
          ".irp at, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15\n\t"
          "movb \\at(%%esi), %%al\n\t"
          "addl %%eax, %%ebx\n\t"
          "addl %%ebx, %%edx\n\t"
          ".endr\n\t"
          "addl $16, %%esi\n\t"
          "decl %%ecx\n\t"
          "jnz 1b"
          : "+S"(bytes), "+b"(low), "+d"(high), "+c"(turns)
          :
          : "eax", "cc", "memory");
    }
    for (step &= 15; step > 0; --step) {
      low += *bytes++;
      high += low;
    }
    low %= kAdlerBase;
    high %= kAdlerBase;
  }
  return (high << 16) | low;
}
