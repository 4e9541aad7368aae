// The XMS driver is found through INT 2Fh (AX=4300h: AL=80h when present;
// AX=4310h: its entry point in ES:BX) and called far with the function in
// AH; it answers AX=1 for success. Sizes go in kilobytes, at most 64 MB in
// one block with the 16-bit functions used here.
//
// Extended memory is not freed by DOS when a program ends, so the block
// must be given back on every way out: exit runs ReleaseBigMemory as an
// exit handler, and a break handler (INT 23h) ends the program through
// exit. A DOS block is freed too, though DOS would free it anyway.
#include "platform/dos/big_memory.h"

#include <cstdlib>

#include "platform/dos/dos_calls.h"
#include "platform/dos/dos_memory.h"
#include "platform/dos/flat_mode.h"

extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* dso);

namespace {

enum {
  kXmsEnableA20 = 0x05,
  kXmsDisableA20 = 0x06,
  kXmsLargestFree = 0x08,
  kXmsAllocate = 0x09,
  kXmsFree = 0x0A,
  kXmsLock = 0x0C,
  kXmsUnlock = 0x0D
};

enum Holding { kNothing, kExtended, kConventional };

// The driver's far entry point: offset in the low word, segment above.
uint32_t g_xms_entry;
Holding g_holding = kNothing;
uint32_t g_handle;         // the XMS handle or the DOS block's segment
int g_a20_enabled;
int g_exit_hooked;

struct XmsAnswer {
  uint32_t ax;
  uint32_t bx;
  uint32_t dx;
};

// The driver may change BX and DX as answers and is not relied on to keep
// the upper halves of other registers; BP is saved around the call.
XmsAnswer CallXms(uint32_t function, uint32_t dx) {
  XmsAnswer answer;
  uint32_t ax = function << 8;
  uint32_t bx = 0;
  asm volatile(
      "push %%ebp\n\t"
      "lcallw *%3\n\t"
      "pop %%ebp"
      : "+a"(ax), "+b"(bx), "+d"(dx)
      : "m"(g_xms_entry)
      : "ecx", "esi", "edi", "memory", "cc");
  answer.ax = ax & 0xFFFF;
  answer.bx = bx & 0xFFFF;
  answer.dx = dx & 0xFFFF;
  return answer;
}

int FindXmsDriver(void) {
  uint32_t ax = 0x4300;
  asm volatile("int $0x2f" : "+a"(ax) : : "memory", "cc");
  if ((ax & 0xFF) != 0x80) return 0;
  uint32_t segment;
  uint32_t offset = 0;
  ax = 0x4310;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x2f\n\t"
      "movw %%es, %w0\n\t"
      "popw %%es"
      : "=&c"(segment), "+b"(offset), "+a"(ax)
      :
      : "memory", "cc");
  g_xms_entry = (segment & 0xFFFF) << 16 | (offset & 0xFFFF);
  return g_xms_entry != 0;
}

// A block's pointer: its linear address less the data segment's base.
unsigned char* PointerTo(uint32_t linear) {
  return reinterpret_cast<unsigned char*>(linear - DataSegmentBase());
}

int TakeExtended(uint32_t minimum, uint32_t wanted, BigMemory* block) {
  if (!FindXmsDriver()) return 0;
  uint32_t largest_kb = CallXms(kXmsLargestFree, 0).ax;
  uint32_t wanted_kb = (wanted + 1023) / 1024;
  uint32_t minimum_kb = (minimum + 1023) / 1024;
  uint32_t kb = largest_kb < wanted_kb ? largest_kb : wanted_kb;
  if (kb < minimum_kb || kb == 0) return 0;
  XmsAnswer allocated = CallXms(kXmsAllocate, kb);
  if (allocated.ax != 1) return 0;
  g_handle = allocated.dx;
  g_holding = kExtended;
  XmsAnswer locked = CallXms(kXmsLock, g_handle);
  if (locked.ax != 1 || CallXms(kXmsEnableA20, 0).ax != 1) {
    if (locked.ax == 1) CallXms(kXmsUnlock, g_handle);
    CallXms(kXmsFree, g_handle);
    g_holding = kNothing;
    return 0;
  }
  g_a20_enabled = 1;
  block->start = PointerTo(locked.dx << 16 | locked.bx);
  block->bytes = kb * 1024;
  return 1;
}

int TakeConventional(uint32_t minimum, uint32_t wanted, BigMemory* block) {
  uint32_t segment;
  uint32_t largest;
  uint32_t paragraphs = (wanted + 15) / 16;
  if (paragraphs > 0xFFFF) paragraphs = 0xFFFF;
  if (!DosAllocate(paragraphs, &segment, &largest)) {
    if (largest * 16 < minimum || !DosAllocate(largest, &segment, &largest)) return 0;
    paragraphs = largest;
  }
  // A block below the program's segment would lie at offsets that wrap
  // around 2^32, where the rooms' and the heap's comparisons fail.
  if (segment << 4 < DataSegmentBase()) {
    DosFree(segment);
    return 0;
  }
  g_handle = segment;
  g_holding = kConventional;
  block->start = PointerTo(segment << 4);
  block->bytes = paragraphs * 16;
  return 1;
}

void ReleaseAtExit(void*) { ReleaseBigMemory(); }

// INT 23h: DOS calls it with the program's own stack when Ctrl+C or
// Ctrl+Break is seen during a DOS call; any DOS call may be made from it.
// It makes DS and ES the data segment (__data_paragraph paragraphs behind
// CS, see dos.ld) and ends the program through exit, which runs the exit
// handlers.
extern "C" void BigMemoryBreak(void) { exit(1); }

extern "C" void big_memory_break_entry(void);
asm(".text\n"
    "big_memory_break_entry:\n"
    "  movw %cs, %ax\n"
    "  addw $__data_paragraph, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movzwl %sp, %esp\n"
    "  cld\n"
    "  calll BigMemoryBreak\n");

void HookExit(void) {
  if (g_exit_hooked) return;
  g_exit_hooked = 1;
  __cxa_atexit(ReleaseAtExit, nullptr, nullptr);
  // DOS puts the program's break vector back from its program segment
  // prefix when the program ends.
  DosSetVector(0x23, big_memory_break_entry);
}

}  // namespace

int TakeBigMemory(uint32_t minimum, uint32_t wanted, BigMemory* block) {
  if (g_holding != kNothing || minimum > wanted) return 0;
  HookExit();
  return TakeExtended(minimum, wanted, block) || TakeConventional(minimum, wanted, block);
}

void ReleaseBigMemory(void) {
  if (g_holding == kExtended) {
    if (g_a20_enabled) CallXms(kXmsDisableA20, 0);
    CallXms(kXmsUnlock, g_handle);
    CallXms(kXmsFree, g_handle);
  } else if (g_holding == kConventional) {
    DosFree(g_handle);
  }
  g_holding = kNothing;
  g_a20_enabled = 0;
}
