// The BIOS timer count at 0040:006Ch, 1 573 040 ticks a day (about 18.2 a
// second), as milliseconds: 3600 / 65536 s is one tick, 55 ms as good as
// any finer figure for a sign of life.
#include "platform/clock.h"

uint32_t ClockMilliseconds(void) {
  uint32_t ticks;
  __asm__ volatile(
      "mov %w1, %%fs\n\t"
      "movl %%fs:0x6C, %0"
      : "=r"(ticks)
      : "r"(0x40)
      : "memory");
  return ticks * 55u;
}
