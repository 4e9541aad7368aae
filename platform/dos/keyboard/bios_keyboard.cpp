// INT 16h in real mode. AH=11h reports a waiting keystroke by clearing ZF.
#include "platform/dos/keyboard/bios_keyboard.h"

int BiosKeystrokeWaiting(void) {
  uint32_t ax = 0x1100;
  int empty;
  __asm__ volatile("int $0x16" : "+a"(ax), "=@ccz"(empty) : : "memory");
  return !empty;
}

uint16_t BiosReadKeystroke(void) {
  // The BIOS waits for a key by polling, which keeps the processor (and an
  // emulator's host core) busy the whole time; halted, it sleeps between
  // the interrupts instead.
  while (!BiosKeystrokeWaiting()) BiosAwaitInterrupt();
  uint32_t ax = 0x1000;
  __asm__ volatile("int $0x16" : "+a"(ax) : : "memory", "cc");
  return (uint16_t)ax;
}

void BiosAwaitInterrupt(void) { __asm__ volatile("sti\n\thlt" : : : "memory"); }
