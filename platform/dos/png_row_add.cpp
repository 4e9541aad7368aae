// The up and sub filters' adds for the DOS build (png_whole_inflate.h):
// two bytes of the source read as a word, each added to its byte of the
// row in place, so that no carry crosses a byte and no mask is needed;
// eight instructions for four bytes, where the masked word add of the
// walk takes twelve.
#include "platform/png/png_whole_inflate.h"

bool AddRowWords(uint8_t* to, const uint8_t* from, uint32_t count) {
  uint32_t whole = count & ~uint32_t{3};
  if (whole == 0) return true;
  uint32_t index = static_cast<uint32_t>(0) - whole;  // negative, up to 0
  asm volatile(
      "1:\n\t"
      "movw (%%ebx,%%esi), %%ax\n\t"
      "addb %%al, (%%ecx,%%esi)\n\t"
      "addb %%ah, 1(%%ecx,%%esi)\n\t"
      "movw 2(%%ebx,%%esi), %%dx\n\t"
      "addb %%dl, 2(%%ecx,%%esi)\n\t"
      "addb %%dh, 3(%%ecx,%%esi)\n\t"
      "addl $4, %%esi\n\t"
      "jnz 1b"
      : "+S"(index)
      : "c"(to + whole), "b"(from + whole)
      : "eax", "edx", "memory", "cc");
  return true;
}
