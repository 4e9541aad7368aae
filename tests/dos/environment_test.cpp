// The environment block and the command tail as DOS hands them over.
#include "platform/dos/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// "PATHEXT=x", "PATH=C:\DOS;D:\MENU", "EMPTY=", "lower=1", closing empty
// string, count 1, program path.
const char kBlock[] =
    "PATHEXT=x\0PATH=C:\\DOS;D:\\MENU\0EMPTY=\0lower=1\0\0\x01\0D:\\MENU\\NESTBACK.EXE";

TEST(EnvironmentTest, ValuesByExactName) {
  const size_t length = sizeof kBlock;
  struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"PATH", "C:\\DOS;D:\\MENU"},
      {"PATHEXT", "x"},
      {"EMPTY", ""},
      {"lower", "1"},
      {"LOWER", nullptr},
      {"PAT", nullptr},
      {"", nullptr},
      {"MISSING", nullptr},
      // After the closing empty string comes no variable.
      {"D:\\MENU\\NESTBACK.EXE", nullptr},
  };
  for (const auto& c : cases) {
    const char* got = FindEnvironmentValue(kBlock, length, c.name);
    if (c.value == nullptr) {
      EXPECT_EQ(got, nullptr) << c.name;
    } else {
      ASSERT_NE(got, nullptr) << c.name;
      EXPECT_STREQ(got, c.value) << c.name;
    }
  }
}

TEST(EnvironmentTest, BlockCutOffMidStringGivesNothingPastIt) {
  // The copy ends inside "PATH=...": no NUL there, so it is not taken.
  EXPECT_EQ(FindEnvironmentValue(kBlock, 14, "PATH"), nullptr);
  EXPECT_STREQ(FindEnvironmentValue(kBlock, 14, "PATHEXT"), "x");
  EXPECT_STREQ(ProgramPathOf(kBlock, 14), "");
}

TEST(EnvironmentTest, ProgramPathFollowsTheBlock) {
  EXPECT_STREQ(ProgramPathOf(kBlock, sizeof kBlock), "D:\\MENU\\NESTBACK.EXE");
  const char empty[] = "\0\x01\0C:\\HELLO.EXE";
  EXPECT_STREQ(ProgramPathOf(empty, sizeof empty), "C:\\HELLO.EXE");
  EXPECT_STREQ(ProgramPathOf(kBlock, sizeof kBlock - 25), "");
}

TEST(EnvironmentTest, CommandTailSplitsAtBlanksAndEndsAtCarriageReturn) {
  struct {
    const char* tail;
    int max;
    const char* joined;  // the words, each followed by '|'
  } cases[] = {
      {" ICONS.ICO\r", 8, "ICONS.ICO|"},
      {"\r", 8, ""},
      {"", 8, ""},
      {"  a \t b  c\rignored", 8, "a|b|c|"},
      {" one two three\r", 2, "one|two|"},
  };
  for (const auto& c : cases) {
    char tail[64];
    strcpy(tail, c.tail);
    char* words[9] = {};
    int count = SplitCommandTail(tail, words, c.max);
    std::string joined;
    for (int i = 0; i < count; ++i) joined += std::string(words[i]) + "|";
    EXPECT_EQ(joined, c.joined) << c.tail;
  }
}

}  // namespace
