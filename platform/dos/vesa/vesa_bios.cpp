// The VESA BIOS, the colour registers and window memory in real mode.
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

void OutByte(uint16_t port, uint8_t value) {
  __asm__ volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

// The pixels of one glyph row, eight from FS:offset. FS holds the window
// segment (WindowDrawGlyphRows loads it); the stores go to video memory,
// which no C object shares, so they need no memory clobber.
inline void StoreGlyphRow(uint32_t offset, uint32_t left, uint32_t right) {
  __asm__ volatile(
      "movl %1, %%fs:(%0)\n\t"
      "movl %2, %%fs:4(%0)"
      :
      : "r"(offset), "r"(left), "r"(right));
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

uint16_t VesaSetWindowA(uint16_t position) {
  return CallVideoBios(0x4F05, 0, 0, position, 0);
}

void BiosSetTextMode3(void) { CallVideoBios(0x0003, 0, 0, 0, 0); }

void DacWriteRegisters(uint8_t first, const uint8_t* levels, uint32_t count) {
  OutByte(0x3C8, first);
  for (uint32_t i = 0; i < 3 * count; ++i) OutByte(0x3C9, levels[i]);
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

// Cell by cell, so that a cell's glyph is looked up once for all its rows
// and each row costs two table reads and two stores.
void WindowDrawGlyphRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                         const char* text, uint32_t cells, int row_first,
                         int row_end, const uint32_t patterns[16]) {
  __asm__ volatile("mov %w0, %%fs" : : "r"(segment));
  for (uint32_t i = 0; i < cells; ++i) {
    const uint8_t* bits = kFont8x14[(unsigned char)text[i]] + row_first;
    const uint8_t* bits_end = bits + (row_end - row_first);
    for (uint32_t at = offset + 8 * i; bits < bits_end; ++bits, at += pitch) {
      StoreGlyphRow(at, patterns[*bits >> 4], patterns[*bits & 0x0F]);
    }
  }
}
