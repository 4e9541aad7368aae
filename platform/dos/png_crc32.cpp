// The CRC-32 of PNG chunks for the DOS build: a byte at a time from a
// table of 256 words, which lies in the code segment so that it takes
// nothing of the data segment (1 KB of code instead). A byte's turn is a
// load, an XOR of the CRC's low byte into it, a shift and the XOR of the
// entry read through CS: against 14 instructions a byte four bits at a
// time from a 64-byte table. Whole words go four bytes a turn, with one
// load and one XOR for all four.
#include "platform/png/png_whole_inflate.h"

namespace {

struct CrcTable {
  uint32_t at[256];
  constexpr CrcTable() : at() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      at[i] = c;
    }
  }
};

// Read only through CS in the loop below, never through DS.
__attribute__((section(".text.png_crc32_table"), used)) constexpr CrcTable kCrcTable;

}  // namespace

uint32_t PngCrc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count) {
  crc ^= 0xFFFFFFFFu;
  // Four bytes a turn: the next word XORed into the CRC at once puts each
  // byte into the low byte as its turn comes, so that a byte is a move, a
  // shift and the table's XOR.
  uint32_t whole = count & ~uint32_t{3};
  if (whole > 0) {
    const uint8_t* end = bytes + whole;
    uint32_t index = static_cast<uint32_t>(0) - whole;  // negative, up to 0
    asm volatile(
        "xorl %%eax, %%eax\n"
        "1:\n\t"
        "xorl (%%ebx,%%esi), %%edx\n\t"
        ".rept 4\n\t"
        "movb %%dl, %%al\n\t"
        "shrl $8, %%edx\n\t"
        "xorl %%cs:%c[table](,%%eax,4), %%edx\n\t"
        ".endr\n\t"
        "addl $4, %%esi\n\t"
        "jnz 1b"
        : "+S"(index), "+d"(crc)
        : "b"(end), [table] "i"(kCrcTable.at)
        : "eax", "memory", "cc");
    bytes = end;
    count -= whole;
  }
  if (count > 0) {
    const uint8_t* end = bytes + count;
    uint32_t index = static_cast<uint32_t>(0) - count;  // negative, up to 0
    asm volatile(
        "1:\n\t"
        "movzbl (%%ebx,%%esi), %%eax\n\t"
        "xorb %%dl, %%al\n\t"
        "shrl $8, %%edx\n\t"
        "xorl %%cs:%c[table](,%%eax,4), %%edx\n\t"
        "incl %%esi\n\t"
        "jnz 1b"
        : "+S"(index), "+d"(crc)
        : "b"(end), [table] "i"(kCrcTable.at)
        : "eax", "memory", "cc");
  }
  return crc ^ 0xFFFFFFFFu;
}
