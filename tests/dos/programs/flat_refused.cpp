// The flat-mode entry as a virtual-8086 monitor leaves it, for a test
// build of PIXTAK that DOSBox (which runs no such monitor) can run: the
// processor reports the protection bit, so the limits stay at 64 KB and
// every path that needs memory beyond the segment must do without
// pointers there. Linked in place of platform/dos/flat_mode.cpp, with
// everything else of the program the same.
#include "platform/dos/flat_mode.h"

int InVirtual8086Mode(void) { return 1; }

uint32_t DataSegmentBase(void) {
  uint32_t segment;
  asm volatile("movw %%ds, %w0" : "=r"(segment));
  return (segment & 0xFFFF) << 4;
}

int EnterFlatMode(void) { return 0; }
