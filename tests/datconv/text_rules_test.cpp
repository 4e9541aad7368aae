#include "datconv/text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  const char* input;
  const char* expected;
};

std::string Apply(void (*rule)(char*), const char* input) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s", input);
  rule(buffer);
  return buffer;
}

TEST(TextRules, TrimTrailingBlanksRemovesOnlyTrailingSpaces) {
  const TextCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"abc", "abc"},
      {"abc   ", "abc"},
      {"  a b  ", "  a b"},
      {"abc\t", "abc\t"},      // a tab is not a blank
      {"abc \t ", "abc \t"},   // trimming stops at the tab
      {"\xE9 ", "\xE9"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Apply(TrimTrailingBlanks, c.input), c.expected) << '"' << c.input << '"';
}

TEST(TextRules, TrimTrailingBlanksTurnsTheBlanksIntoNul) {
  char buffer[] = "ab  ";
  TrimTrailingBlanks(buffer);
  EXPECT_EQ(std::string(buffer, 4), std::string("ab\0\0", 4));
}

TEST(TextRules, ToUpperCaseChangesOnlyAsciiLetters) {
  const TextCase cases[] = {
      {"", ""},
      {"d:\\apps\\wp.exe", "D:\\APPS\\WP.EXE"},
      {"`az{", "`AZ{"},  // the bytes around a..z stay
      {"@AZ[", "@AZ["},
      {"caf\x82 \x81\x84\xA4", "CAF\x82 \x81\x84\xA4"},  // code page letters stay
      {"\x80\xE1\xFF", "\x80\xE1\xFF"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Apply(ToUpperCase, c.input), c.expected) << '"' << c.input << '"';
}

}  // namespace
