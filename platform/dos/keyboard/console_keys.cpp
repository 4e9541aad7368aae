// The console of platform/console.h over the BIOS keystrokes. A keystroke
// with a character gives that character. An extended key (a function or
// cursor key, no character) gives 0 to one read and its scan code to the
// next, as DOS delivers such keys to programs; the scan code waits here,
// so the key-available test reports it too.
//
// The enhanced BIOS functions mark extended keys with the character 00h or,
// for the keys of the separate cursor block, E0h. A keystroke of E0h with
// scan code 0 is the character E0h itself, typed on the numeric keypad
// with Alt.
//
// Breaks come two ways. At the keyboard, Ctrl+C is the keystroke with
// character 03h, and the BIOS puts the keystroke 0000h in its buffer for
// Ctrl+Break. DOS, when one of its calls sees a break first, raises INT
// 23h, whose handler (platform/break_hold.h) notes it rather than ending
// the program with the screen in graphics mode.
#include "platform/break_hold.h"
#include "platform/console.h"
#include "platform/dos/keyboard/bios_keyboard.h"

namespace {

int g_scan_waiting;
int g_scan_code;
int g_break_key;
int g_catching;

int IsExtendedKey(uint16_t keystroke) {
  uint8_t character = (uint8_t)(keystroke & 0xFF);
  uint8_t scan = (uint8_t)(keystroke >> 8);
  return character == 0x00 || (character == 0xE0 && scan != 0);
}

int IsBreakKey(uint16_t keystroke) {
  return keystroke == 0x0000 || (keystroke & 0xFF) == kConsoleBreakCharacter;
}

}  // namespace

// A test that finds no key is made in a loop waiting for one: it halts
// until the next interrupt and looks again before it answers, so that the
// loop does not keep the processor busy (as the window's test waits for
// the next event). A key typed between the look and the halt is seen at
// the timer's next tick.
int ConsoleKeyAvailable(void) {
  if (g_scan_waiting || BiosKeystrokeWaiting()) return 1;
  BiosAwaitInterrupt();
  return BiosKeystrokeWaiting();
}

int ConsoleReadChar(void) {
  if (g_scan_waiting) {
    g_scan_waiting = 0;
    return g_scan_code;
  }
  uint16_t keystroke = BiosReadKeystroke();
  if (IsBreakKey(keystroke)) {
    g_break_key = 1;
    return kConsoleBreakCharacter;
  }
  if (IsExtendedKey(keystroke)) {
    g_scan_code = keystroke >> 8;
    g_scan_waiting = 1;
    return 0;
  }
  return keystroke & 0xFF;
}

void ConsoleDiscardKeys(void) {
  while (BiosKeystrokeWaiting()) {
    if (IsBreakKey(BiosReadKeystroke())) g_break_key = 1;
  }
}

void ConsoleCatchBreaks(void) {
  HoldBreakToEnd();
  g_catching = 1;
}

int ConsoleBreakRequested(void) {
  return g_break_key || (g_catching && BreakWasHeld());
}
