// The Paeth filter of rows of 4-byte pixels for the DOS build, where the
// compiler's code spills its temporaries to the stack in every byte's
// turn. Here a byte's turn keeps to registers: left, up and up-left are
// loaded, their distances looked up in a table that lies in the code
// segment (so that it takes nothing of the data segment), and the winner
// is loaded again instead of being kept. One index, counting up to zero,
// walks both rows.
//
// With p = up - up_left and q = left - up_left, the distances are |p| to
// left, |q| to up and |p + q| to up-left; left wins ties, then up. A
// distance beyond 255 is looked up as 255: it then still loses to both
// others, which are at most 255, as the exact one would.
#include "platform/png/png_whole_inflate.h"

namespace {

enum { kWidest = 510 };

struct DistanceTable {
  uint8_t at[2 * kWidest + 1];
  constexpr DistanceTable() : at() {
    for (int i = 0; i <= 2 * kWidest; ++i) {
      int d = i < kWidest ? kWidest - i : i - kWidest;
      at[i] = static_cast<uint8_t>(d > 255 ? 255 : d);
    }
  }
};

// Read only through CS in the loop below, never through DS.
__attribute__((section(".text.png_paeth_distances"), used)) constexpr DistanceTable kDistances;

}  // namespace

bool UnpaethRgbaRow(uint8_t* row, const uint8_t* previous, uint32_t count) {
  if (count < 4) return false;
  for (int i = 0; i < 4; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
  if (count == 4) return true;
  uint8_t* row_end = row + count;
  const uint8_t* up_end = previous + count;
  uint32_t index = 4 - count;  // negative, up to 0, a pixel a turn
  // EDI and EBP are saved here: the first is kept from the compiler in
  // this library, the second may be its frame pointer. A turn is a pixel,
  // its four bytes one after the other: left winning goes straight on to
  // the next byte, up and up-left are taken out of line and jump back.
  asm volatile(
      "pushl %%edi\n\t"
      "pushl %%ebp\n"
      "1:\n\t"
      ".irp k, 0, 1, 2, 3\n\t"
      "movzbl \\k-4(%%ecx,%%esi), %%eax\n\t"  // left
      "movzbl \\k(%%ebx,%%esi), %%edx\n\t"    // up
      "movzbl \\k-4(%%ebx,%%esi), %%ebp\n\t"  // up-left
      "subl %%ebp, %%edx\n\t"                   // p
      "subl %%ebp, %%eax\n\t"                   // q
      "leal (%%edx,%%eax), %%edi\n\t"
      "movzbl %%cs:%c[distance](%%edx), %%edx\n\t"
      "movzbl %%cs:%c[distance](%%eax), %%eax\n\t"
      "movzbl %%cs:%c[distance](%%edi), %%edi\n\t"
      "cmpl %%eax, %%edx\n\t"
      "ja 5\\k\\()f\n\t"
      "cmpl %%edi, %%edx\n\t"
      "ja 6\\k\\()f\n\t"
      "movb \\k-4(%%ecx,%%esi), %%al\n"
      "7\\k:\n\t"
      "addb %%al, \\k(%%ecx,%%esi)\n\t"
      ".endr\n\t"
      "addl $4, %%esi\n\t"
      "jnz 1b\n\t"
      "jmp 8f\n"
      ".irp k, 0, 1, 2, 3\n"
      "5\\k:\n\t"
      "cmpl %%edi, %%eax\n\t"
      "ja 6\\k\\()f\n\t"
      "movb \\k(%%ebx,%%esi), %%al\n\t"
      "jmp 7\\k\\()b\n"
      "6\\k:\n\t"
      "movb \\k-4(%%ebx,%%esi), %%al\n\t"
      "jmp 7\\k\\()b\n\t"
      ".endr\n"
      "8:\n\t"
      "popl %%ebp\n\t"
      "popl %%edi"
      : "+S"(index)
      : "c"(row_end), "b"(up_end), [distance] "i"(kDistances.at + kWidest)
      : "eax", "edx", "memory", "cc");
  return true;
}
