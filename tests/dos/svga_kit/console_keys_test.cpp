// The DOS console over scripted BIOS keystrokes (scan code high, character
// low, as INT 16h AH=10h gives them): characters pass, extended keys give
// 0 and then their scan code, and a waiting scan code counts as a key.
#include "platform/console.h"
#include "platform/dos/keyboard/bios_keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

namespace {

std::deque<uint16_t> g_keystrokes;
bool g_break_held;
// Keystrokes that arrive while the processor is halted, one per halt.
std::deque<uint16_t> g_typed_while_halted;
int g_halts;

}  // namespace

void HoldBreakToEnd(void) {}
bool BreakWasHeld(void) { return g_break_held; }

int BiosKeystrokeWaiting(void) { return !g_keystrokes.empty(); }
void BiosAwaitInterrupt(void) {
  ++g_halts;
  if (g_typed_while_halted.empty()) return;
  g_keystrokes.push_back(g_typed_while_halted.front());
  g_typed_while_halted.pop_front();
}

uint16_t BiosReadKeystroke(void) {
  if (g_keystrokes.empty()) {
    ADD_FAILURE() << "read with no keystroke waiting";
    return 0;
  }
  uint16_t keystroke = g_keystrokes.front();
  g_keystrokes.pop_front();
  return keystroke;
}

namespace {

std::vector<int> ReadAll() {
  std::vector<int> characters;
  while (ConsoleKeyAvailable()) characters.push_back(ConsoleReadChar());
  return characters;
}

TEST(ConsoleKeys, GiveCharactersAndSplitExtendedKeys) {
  struct Case {
    const char* name;
    uint16_t keystroke;
    std::vector<int> characters;
  } cases[] = {
      {"y", 0x1579, {'y'}},
      {"Y", 0x1559, {'Y'}},
      {"Enter", 0x1C0D, {13}},
      {"Enter on the keypad", 0xE00D, {13}},
      {"Escape", 0x011B, {27}},
      {"F1", 0x3B00, {0, 0x3B}},
      {"F12", 0x8600, {0, 0x86}},
      {"right arrow of the cursor block", 0x4DE0, {0, 0x4D}},
      {"character E0h typed with Alt", 0x00E0, {0xE0}},
      {"a character above 127", 0x0082, {0x82}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_keystrokes = {c.keystroke};
    EXPECT_EQ(ReadAll(), c.characters);
  }
}

// Ctrl+C (character 03h) and the BIOS's keystroke 0000h for Ctrl+Break are
// breaks, whether read or dropped with the keys typed ahead; so is DOS's
// INT 23h once breaks are caught. A dropped key leaves a split key's scan
// code for the next read. A noted break lasts to the program's end, so each
// case runs in a process of its own, whose exit code is the console's
// answer.
TEST(ConsoleKeysDeathTest, NoteBreaksReadDroppedOrRaisedByDos) {
  struct Case {
    const char* name;
    std::deque<uint16_t> keystrokes;
    bool read_first;  // one read before the drop
    bool dos_break;
    int break_requested;
    std::vector<int> after;  // what is read after the drop
  } cases[] = {
      {"keys typed ahead", {0x1579, 0x316E}, false, false, 0, {}},
      {"Ctrl+C read", {0x2E03}, true, false, 1, {}},
      {"Ctrl+C dropped", {0x1579, 0x2E03, 0x1579}, false, false, 1, {}},
      {"Ctrl+Break dropped", {0x0000}, false, false, 1, {}},
      {"a break DOS saw", {}, false, true, 1, {}},
      {"the scan code of F12 stays", {0x8600, 0x1579}, true, false, 0, {0x86}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          g_keystrokes = c.keystrokes;
          g_break_held = c.dos_break;
          ConsoleCatchBreaks();
          if (c.read_first) ConsoleReadChar();
          ConsoleDiscardKeys();
          std::exit(ReadAll() == c.after ? ConsoleBreakRequested() : 2);
        },
        ::testing::ExitedWithCode(c.break_requested), "");
  }
}

TEST(ConsoleKeys, KeepTheScanCodeForTheNextReadBehindLaterKeys) {
  g_keystrokes = {0x8500, 0x316E};  // F11, then 'n'
  EXPECT_EQ(ConsoleReadChar(), 0);
  EXPECT_EQ(ConsoleKeyAvailable(), 1);
  EXPECT_EQ(ConsoleReadChar(), 0x85);
  EXPECT_EQ(ConsoleReadChar(), 'n');
  EXPECT_EQ(ConsoleKeyAvailable(), 0);
}

// A loop waiting for a key halts between its looks instead of polling: a
// test that finds nothing halts once and reports a key that came
// meanwhile; one that finds a key answers without halting.
TEST(ConsoleKeys, HaltWhileWaitingAndSeeWhatCameMeanwhile) {
  g_keystrokes.clear();
  g_typed_while_halted = {0x1579};
  g_halts = 0;
  EXPECT_EQ(ConsoleKeyAvailable(), 1);
  EXPECT_EQ(g_halts, 1);
  EXPECT_EQ(ConsoleReadChar(), 'y');
  EXPECT_EQ(ConsoleKeyAvailable(), 0);
  EXPECT_EQ(g_halts, 2);

  g_keystrokes = {0x1559};
  g_halts = 0;
  EXPECT_EQ(ConsoleKeyAvailable(), 1);
  EXPECT_EQ(g_halts, 0);
  ConsoleReadChar();
}

}  // namespace
