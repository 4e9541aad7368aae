// The scripted console gives its keys in order and stops a test that reads
// or waits past the end of its script instead of hanging it.
#include "platform/console.h"
#include "tests/support/scripted_console.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedConsole, GivesTheLoadedCharactersInOrderWithNuls) {
  const unsigned char keys[] = {'y', 0, 0x3B, 0xFF};
  ScriptedConsoleLoadBytes(keys, sizeof keys);
  for (unsigned char key : keys) {
    ASSERT_NE(0, ConsoleKeyAvailable());
    EXPECT_EQ(key, ConsoleReadChar());
  }
  EXPECT_EQ(0, ConsoleKeyAvailable());
  EXPECT_EQ(4u, ScriptedConsoleReads());
  ScriptedConsoleLoad("N");
  EXPECT_EQ(1u, ScriptedConsoleRemaining());
  EXPECT_EQ('N', ConsoleReadChar());
}

TEST(ScriptedConsoleDeathTest, ReadingAnEmptyScriptAborts) {
  ScriptedConsoleLoad("");
  EXPECT_DEATH(ConsoleReadChar(), "script is empty");
}

TEST(ScriptedConsoleDeathTest, WaitingOnAnEmptyScriptAborts) {
  ScriptedConsoleLoad("");
  EXPECT_DEATH(
      {
        while (!ConsoleKeyAvailable()) {
        }
      },
      "waits for a key");
}

}  // namespace
