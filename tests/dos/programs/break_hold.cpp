// A check of the held break key under DOS: with the break held, the
// program raises INT 23h, as DOS does when it sees Ctrl+C or Ctrl+Break.
// DOS's own handler would end the program there, after the first line; the
// held break lets it go on to the second and tells that the break came.
#include <cstdio>

#include "platform/break_hold.h"

int main(void) {
  HoldBreakToEnd();
  printf("before break %d\n", BreakWasHeld() ? 1 : 0);
  asm volatile("int $0x23" : : : "memory", "cc");
  printf("after break %d\n", BreakWasHeld() ? 1 : 0);
  return 0;
}
