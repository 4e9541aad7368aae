// The BIOS keyboard services of INT 16h that the DOS console is built on:
// the enhanced functions, which also deliver F11, F12 and the keys of the
// separate cursor block. Real mode in bios_keyboard.cpp; host tests link a
// scripted keyboard in its place.
#ifndef PLATFORM_DOS_KEYBOARD_BIOS_KEYBOARD_H
#define PLATFORM_DOS_KEYBOARD_BIOS_KEYBOARD_H

#include <cstdint>

// INT 16h AH=11h: nonzero when a keystroke waits in the BIOS buffer.
int BiosKeystrokeWaiting(void);
// INT 16h AH=10h: waits for and removes the next keystroke; the scan code
// in the high byte, the character in the low byte.
uint16_t BiosReadKeystroke(void);
// Halts the processor until the next interrupt: a key's, or the timer's
// within 55 ms.
void BiosAwaitInterrupt(void);

#endif
