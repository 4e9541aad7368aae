// printf's conversions, as the tools use them.
#include "platform/dos/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

namespace {

void Append(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->append(text, length);
}

std::string Format(int* produced, const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  *produced = FormatText(Append, &out, format, args);
  va_end(args);
  return out;
}

std::string Format(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  int produced = FormatText(Append, &out, format, args);
  va_end(args);
  EXPECT_EQ(produced, static_cast<int>(out.size()));
  return out;
}

TEST(FormatTest, SignedAndUnsignedDecimals) {
  EXPECT_EQ(Format("%d %d %d", 0, -1, 32767), "0 -1 32767");
  EXPECT_EQ(Format("%d", INT_MIN), "-2147483648");
  EXPECT_EQ(Format("%ld|%ld", -2147483647L - 1, 2147483647L), "-2147483648|2147483647");
  EXPECT_EQ(Format("%u %lu", 4294967295u, 4294967295ul), "4294967295 4294967295");
  EXPECT_EQ(Format("%u", 0u), "0");
}

TEST(FormatTest, TextCharactersAndPercent) {
  EXPECT_EQ(Format("Oude V3.xx %s\thernoemd naar: %s.\n", "MAIN.XX", "MAINOLD.XX"),
            "Oude V3.xx MAIN.XX\thernoemd naar: MAINOLD.XX.\n");
  EXPECT_EQ(Format("%c%c%%", 'Y', '/'), "Y/%");
  EXPECT_EQ(Format("%s|%s", "", static_cast<const char*>(nullptr)), "|(null)");
  EXPECT_EQ(Format("no conversions"), "no conversions");
  EXPECT_EQ(Format(""), "");
}

TEST(FormatTest, ForeignConversionsStayAsWrittenAndTakeNoArgument) {
  int produced = 0;
  // The %x takes no argument, so the 7 goes to %d.
  EXPECT_EQ(Format(&produced, "%x %d", 7), "%x 7");
  EXPECT_EQ(produced, 4);
  EXPECT_EQ(Format(&produced, "100%"), "100%");
  EXPECT_EQ(Format(&produced, "%l"), "%l");
  EXPECT_EQ(Format(&produced, "%5d|%ld", 3L), "%5d|3");
}

}  // namespace
