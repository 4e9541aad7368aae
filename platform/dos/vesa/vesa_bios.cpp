// The video BIOS and window memory in real mode.
//
// The program runs with DS = ES = SS, as g++ expects; every pointer is an
// offset in that segment. Video memory lies in another segment (A000h for
// window A on every adapter met so far), reached like this:
//  - reads through FS, which nothing else in the program uses;
//  - writes by string instructions, which can only store through ES, so ES
//    is loaded with the window segment inside the asm statement and put back
//    before it ends: outside it ES always equals DS again.
// String instructions name their registers (%esi, %edi) so that the
// assembler emits 32-bit addressing and takes the count from ECX.
#include "platform/dos/vesa/vesa_bios.h"

#include "platform/common/font_8x14.h"

namespace {

// One INT 10h call. The BIOS may change any register it does not return,
// upper halves included; BP is saved around the call, as g++ may keep
// values in it.
uint16_t CallVideoBios(uint32_t ax, uint32_t bx, uint32_t cx, uint32_t dx,
                       const void* buffer) {
  uint32_t di = (uint32_t)(uintptr_t)buffer;
  __asm__ volatile(
      "push %%ebp\n\t"
      "int $0x10\n\t"
      "pop %%ebp"
      : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+D"(di)
      :
      : "esi", "memory", "cc");
  return (uint16_t)ax;
}

}  // namespace

uint16_t VesaGetControllerInfo(uint8_t* info) {
  return CallVideoBios(0x4F00, 0, 0, 0, info);
}

uint16_t VesaGetModeInfo(uint16_t mode, uint8_t* info) {
  return CallVideoBios(0x4F01, 0, mode, 0, info);
}

uint16_t VesaSetMode(uint16_t mode) {
  return CallVideoBios(0x4F02, mode, 0, 0, 0);
}

uint16_t VesaSetWindow(uint8_t window, uint16_t position) {
  return CallVideoBios(0x4F05, window, 0, position, 0);
}

void BiosSetMode(uint8_t mode) { CallVideoBios(mode, 0, 0, 0, 0); }

uint8_t BiosCurrentMode(void) {
  return (uint8_t)CallVideoBios(0x0F00, 0, 0, 0, 0);
}

// The BIOS gives the font's address in ES:BP; both are put back before the
// statement ends, and CX and DL, which it sets as well, are let go.
void BiosFont8x16(uint16_t* segment, uint16_t* offset) {
  uint32_t ax = 0x1130;
  uint32_t bx = 0x0600;
  uint32_t dx = 0;
  __asm__ volatile(
      "push %%ebp\n\t"
      "push %%es\n\t"
      "int $0x10\n\t"
      "mov %%es, %%ax\n\t"
      "mov %%bp, %%dx\n\t"
      "pop %%es\n\t"
      "pop %%ebp"
      : "+a"(ax), "+b"(bx), "+d"(dx)
      :
      : "ecx", "esi", "edi", "memory", "cc");
  *segment = (uint16_t)ax;
  *offset = (uint16_t)dx;
}

void WindowFill(uint16_t segment, uint32_t offset, uint8_t colour,
                uint32_t count) {
  uint32_t di = offset;
  uint32_t dwords = count >> 2;
  uint32_t bytes = count & 3;
  uint32_t pattern = colour * 0x01010101u;
  __asm__ volatile(
      "pushl %%es\n\t"
      "mov %w[segment], %%es\n\t"
      "rep stosl %%eax, %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep stosb %%al, %%es:(%%edi)\n\t"
      "popl %%es"
      : "+D"(di), "+c"(dwords)
      : [segment] "r"(segment), [bytes] "r"(bytes), "a"(pattern)
      : "memory");
}

void WindowWrite(uint16_t segment, uint32_t offset, const uint8_t* source,
                 uint32_t count) {
  uint32_t di = offset;
  uint32_t si = (uint32_t)(uintptr_t)source;
  uint32_t dwords = count >> 2;
  uint32_t bytes = count & 3;
  __asm__ volatile(
      "pushl %%es\n\t"
      "mov %w[segment], %%es\n\t"
      "rep movsl %%ds:(%%esi), %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep movsb %%ds:(%%esi), %%es:(%%edi)\n\t"
      "popl %%es"
      : "+D"(di), "+S"(si), "+c"(dwords)
      : [segment] "r"(segment), [bytes] "r"(bytes)
      : "memory");
}

void WindowRead(uint16_t segment, uint32_t offset, uint8_t* destination,
                uint32_t count) {
  uint32_t si = offset;
  uint32_t di = (uint32_t)(uintptr_t)destination;
  uint32_t dwords = count >> 2;
  uint32_t bytes = count & 3;
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "rep movsl %%fs:(%%esi), %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep movsb %%fs:(%%esi), %%es:(%%edi)"
      : "+D"(di), "+S"(si), "+c"(dwords)
      : [segment] "r"(segment), [bytes] "r"(bytes)
      : "memory");
}

uint8_t WindowPeek(uint16_t segment, uint32_t offset) {
  uint8_t value;
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "movb %%fs:(%[offset]), %[value]"
      : [value] "=q"(value)
      : [segment] "r"(segment), [offset] "r"(offset)
      : "memory");
  return value;
}

void WindowPoke(uint16_t segment, uint32_t offset, uint8_t value) {
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "movb %[value], %%fs:(%[offset])"
      :
      : [segment] "r"(segment), [offset] "r"(offset), [value] "q"(value)
      : "memory");
}

// ES is put back from DS at the end rather than pushed and popped: an
// operand the compiler addresses from ESP must not move while the rows go.
void WindowWriteRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                     const uint8_t* source, uint32_t width, uint32_t stride,
                     uint32_t rows) {
  uint32_t di = offset;
  uint32_t si = (uint32_t)(uintptr_t)source;
  uint32_t dwords = width >> 2;
  uint32_t bytes = width & 3;
  uint32_t screen_step = pitch - width;
  uint32_t source_step = stride - width;
  __asm__ volatile(
      "mov %w[segment], %%es\n\t"
      "1:\n\t"
      "mov %[dwords], %%ecx\n\t"
      "rep movsl %%ds:(%%esi), %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep movsb %%ds:(%%esi), %%es:(%%edi)\n\t"
      "add %[screen_step], %%edi\n\t"
      "add %[source_step], %%esi\n\t"
      "dec %[rows]\n\t"
      "jnz 1b\n\t"
      "push %%ds\n\t"
      "pop %%es"
      : "+D"(di), "+S"(si), [rows] "+r"(rows)
      : [segment] "r"(segment), [dwords] "m"(dwords), [bytes] "m"(bytes),
        [screen_step] "m"(screen_step), [source_step] "m"(source_step)
      : "ecx", "memory", "cc");
}

void WindowReadRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                    uint8_t* destination, uint32_t width, uint32_t stride,
                    uint32_t rows) {
  uint32_t si = offset;
  uint32_t di = (uint32_t)(uintptr_t)destination;
  uint32_t dwords = width >> 2;
  uint32_t bytes = width & 3;
  uint32_t screen_step = pitch - width;
  uint32_t destination_step = stride - width;
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "1:\n\t"
      "mov %[dwords], %%ecx\n\t"
      "rep movsl %%fs:(%%esi), %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep movsb %%fs:(%%esi), %%es:(%%edi)\n\t"
      "add %[screen_step], %%esi\n\t"
      "add %[destination_step], %%edi\n\t"
      "dec %[rows]\n\t"
      "jnz 1b"
      : "+D"(di), "+S"(si), [rows] "+r"(rows)
      : [segment] "r"(segment), [dwords] "m"(dwords), [bytes] "m"(bytes),
        [screen_step] "m"(screen_step), [destination_step] "m"(destination_step)
      : "ecx", "memory", "cc");
}

void WindowFillColumn(uint16_t segment, uint32_t offset, uint32_t pitch,
                      uint8_t colour, uint32_t rows) {
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "1:\n\t"
      "movb %[colour], %%fs:(%[offset])\n\t"
      "add %[pitch], %[offset]\n\t"
      "dec %[rows]\n\t"
      "jnz 1b"
      : [offset] "+r"(offset), [rows] "+r"(rows)
      : [segment] "r"(segment), [colour] "q"(colour), [pitch] "r"(pitch)
      : "memory", "cc");
}

void WindowFillRows(uint16_t segment, uint32_t offset, uint32_t pitch, uint8_t colour,
                    uint32_t width, uint32_t rows) {
  uint32_t di = offset;
  uint32_t dwords = width >> 2;
  uint32_t bytes = width & 3;
  uint32_t step = pitch - width;
  uint32_t pattern = colour * 0x01010101u;
  __asm__ volatile(
      "pushl %%es\n\t"
      "mov %w[segment], %%es\n\t"
      "1:\n\t"
      "mov %[dwords], %%ecx\n\t"
      "rep stosl %%eax, %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep stosb %%al, %%es:(%%edi)\n\t"
      "add %[step], %%edi\n\t"
      "dec %[rows]\n\t"
      "jnz 1b\n\t"
      "popl %%es"
      : "+D"(di), [rows] "+r"(rows)
      : [segment] "r"(segment), [dwords] "m"(dwords), [bytes] "m"(bytes),
        [step] "m"(step), "a"(pattern)
      : "ecx", "memory", "cc");
}

// The glyph byte in EBX as eight pixels at FS:EDI: each nibble is four
// pixels, one word of the pattern table at ESI. Shared by the glyph loops
// below as assembler text, since each is one asm statement of its own.
#define GLYPH_BYTE_STORES         \
  "mov %%ebx, %%edx\n\t"          \
  "shr $4, %%ebx\n\t"             \
  "and $15, %%edx\n\t"            \
  "mov (%%esi,%%ebx,4), %%ebx\n\t" \
  "mov (%%esi,%%edx,4), %%edx\n\t" \
  "mov %%ebx, %%fs:(%%edi)\n\t"   \
  "mov %%edx, %%fs:4(%%edi)\n\t"

// Cell by cell, so that a cell's glyph is found once for all its rows,
// through FS as the window reads go; a row costs two table reads and two
// stores. A whole cell's 14 rows are unrolled, each glyph byte read at its
// own displacement.
// The stores reach video memory only, which no C object shares.
void WindowDrawGlyphRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                         const char* text, uint32_t cells, int row_first,
                         int row_end, const uint32_t patterns[16]) {
  static_assert(sizeof kFont8x14[0] == 14, "the loops below step 14 bytes a glyph");
  if (cells == 0 || row_end <= row_first) return;
  uint32_t rows = (uint32_t)(row_end - row_first);
  const uint8_t* glyphs = &kFont8x14[0][0] + row_first;
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "1:\n\t"
      "mov %[text], %%eax\n\t"
      "movzbl (%%eax), %%eax\n\t"
      "imul $14, %%eax, %%eax\n\t"
      "add %[glyphs], %%eax\n\t"
      "mov %[offset], %%edi\n\t"
      "mov %[rows], %%ecx\n\t"
      "cmp $14, %%ecx\n\t"
      "jne 2f\n\t"
      "mov %[pitch], %%ecx\n\t"
      ".irp k,0,1,2,3,4,5,6,7,8,9,10,11,12,13\n\t"
      "movzbl \\k(%%eax), %%ebx\n\t"
      GLYPH_BYTE_STORES
      "add %%ecx, %%edi\n\t"
      ".endr\n\t"
      "jmp 3f\n\t"
      "2:\n\t"
      "movzbl (%%eax), %%ebx\n\t"
      "inc %%eax\n\t"
      GLYPH_BYTE_STORES
      "add %[pitch], %%edi\n\t"
      "dec %%ecx\n\t"
      "jnz 2b\n\t"
      "3:\n\t"
      "incl %[text]\n\t"
      "addl $8, %[offset]\n\t"
      "decl %[cells]\n\t"
      "jnz 1b"
      : [text] "+m"(text), [offset] "+m"(offset), [cells] "+m"(cells)
      : [segment] "m"(segment), [glyphs] "m"(glyphs), [rows] "m"(rows),
        [pitch] "m"(pitch), "S"(patterns)
      : "eax", "ebx", "ecx", "edx", "edi", "cc");
}

// As the unrolled cell above; a pair of rows is skipped when its two
// glyph bytes, read as one word, are 0.
void WindowDrawGlyphsOverBackground(uint16_t segment, uint32_t offset, uint32_t pitch,
                                    const char* text, uint32_t cells,
                                    const uint32_t patterns[16]) {
  if (cells == 0) return;
  const uint8_t* glyphs = &kFont8x14[0][0];
  __asm__ volatile(
      "mov %w[segment], %%fs\n\t"
      "1:\n\t"
      "mov %[text], %%eax\n\t"
      "movzbl (%%eax), %%eax\n\t"
      "imul $14, %%eax, %%eax\n\t"
      "add %[glyphs], %%eax\n\t"
      "mov %[offset], %%edi\n\t"
      "mov %[pitch], %%ecx\n\t"
      ".irp k,0,1,2,3,4,5,6,7,8,9,10,11,12,13\n\t"
      ".if \\k == 0 || \\k == 12\n\t"
      "cmpw $0, \\k(%%eax)\n\t"
      "jne 4f\n\t"
      "lea (%%edi,%%ecx,2), %%edi\n\t"
      "jmp 5f\n\t"
      "4:\n\t"
      ".endif\n\t"
      "movzbl \\k(%%eax), %%ebx\n\t"
      GLYPH_BYTE_STORES
      "add %%ecx, %%edi\n\t"
      ".if \\k == 1 || \\k == 13\n\t"
      "5:\n\t"
      ".endif\n\t"
      ".endr\n\t"
      "incl %[text]\n\t"
      "addl $8, %[offset]\n\t"
      "decl %[cells]\n\t"
      "jnz 1b"
      : [text] "+m"(text), [offset] "+m"(offset), [cells] "+m"(cells)
      : [segment] "m"(segment), [glyphs] "m"(glyphs), [pitch] "m"(pitch), "S"(patterns)
      : "eax", "ebx", "ecx", "edx", "edi", "cc");
}
