// The Paeth filter of rows of 4-byte pixels for the DOS build, where the
// compiler's code spills its temporaries to the stack in every byte's
// turn. Here a byte's turn keeps to registers: left, up and up-left are
// loaded, their distances taken with a jump over a NEG (cheaper than the
// three-instruction absolute value on a 386), and the winner is loaded
// again instead of being kept.
//
// With p = up - up_left and q = left - up_left, the distances are |p| to
// left, |q| to up and |p + q| to up-left; left wins ties, then up.
#include "platform/png/png_whole_inflate.h"

bool UnpaethRgbaRow(uint8_t* row, const uint8_t* previous, uint32_t count) {
  if (count < 4) return false;
  for (int i = 0; i < 4; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
  if (count == 4) return true;
  uint8_t* at = row + 4;
  const uint8_t* up = previous + 4;
  uint8_t* end = row + count;
  // EDI and EBP are saved here: the first is kept from the compiler in
  // this library, the second may be its frame pointer.
  asm volatile(
      "pushl %%edi\n\t"
      "pushl %%ebp\n"
      "1:\n\t"
      "movzbl -4(%%esi), %%eax\n\t"  // left
      "movzbl (%%ebx), %%edx\n\t"    // up
      "movzbl -4(%%ebx), %%ebp\n\t"  // up-left
      "subl %%ebp, %%edx\n\t"        // p
      "subl %%ebp, %%eax\n\t"        // q
      "leal (%%edx,%%eax), %%edi\n\t"
      "testl %%edx, %%edx\n\t"
      "jns 2f\n\t"
      "negl %%edx\n"
      "2:\n\t"
      "testl %%eax, %%eax\n\t"
      "jns 3f\n\t"
      "negl %%eax\n"
      "3:\n\t"
      "testl %%edi, %%edi\n\t"
      "jns 4f\n\t"
      "negl %%edi\n"
      "4:\n\t"
      "cmpl %%eax, %%edx\n\t"
      "ja 5f\n\t"
      "cmpl %%edi, %%edx\n\t"
      "ja 6f\n\t"
      "movb -4(%%esi), %%al\n\t"
      "addb %%al, (%%esi)\n\t"
      "incl %%esi\n\t"
      "incl %%ebx\n\t"
      "cmpl %%ecx, %%esi\n\t"
      "jb 1b\n\t"
      "jmp 8f\n"
      "5:\n\t"
      "cmpl %%edi, %%eax\n\t"
      "ja 6f\n\t"
      "movb (%%ebx), %%al\n\t"
      "addb %%al, (%%esi)\n\t"
      "incl %%esi\n\t"
      "incl %%ebx\n\t"
      "cmpl %%ecx, %%esi\n\t"
      "jb 1b\n\t"
      "jmp 8f\n"
      "6:\n\t"
      "movb -4(%%ebx), %%al\n\t"
      "addb %%al, (%%esi)\n\t"
      "incl %%esi\n\t"
      "incl %%ebx\n\t"
      "cmpl %%ecx, %%esi\n\t"
      "jb 1b\n"
      "8:\n\t"
      "popl %%ebp\n\t"
      "popl %%edi"
      : "+S"(at), "+b"(up)
      : "c"(end)
      : "eax", "edx", "memory", "cc");
  return true;
}
