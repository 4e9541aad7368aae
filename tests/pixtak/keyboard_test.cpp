// pixtak at the keyboard: a break ends the import at a key wait without
// "Press any key...", the question line tells which image is being read
// while it is, and a file without images says so on standard error alone
// (the note on a missing adapter is the DOS kit's case: in DOSBox).
//
// The clock of the progress mark is a stand-in linked here in place of the
// target's: every reading of it is 300 ms on, so the mark turns at every
// step of the work, and each reading notes which reading line the screen
// shows at that moment.
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/soft_screen.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

uint32_t g_now_ms;
std::set<std::string> g_lines_seen;

const char* const kReadingLines[] = {
    "Reading image 2 of 3...", "Reading image 2 of 3... |", "Reading image 2 of 3... /",
    "Reading image 3 of 3...", "Reading image 3 of 3... |", "Reading image 3 of 3... /",
};

}  // namespace

uint32_t ClockMilliseconds(void) {
  g_now_ms += 300;
  if (SoftScreenState()->graphics_mode) {
    for (const char* line : kReadingLines) {
      if (TextShownAt(line, 190, 350, 0, 255)) g_lines_seen.insert(line);
    }
  }
  return g_now_ms;
}

namespace {

class KeyboardTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    NullDisplayReset();
    g_lines_seen.clear();
  }
  std::vector<uint8_t> ThreeImages() {
    return WriteIcon({MakeImage(32, 32, 4), MakeImage(16, 16, 8), MakeImage(48, 48, 1)});
  }
  std::string out_;
};

TEST_F(KeyboardTest, ABreakEndsTheImportAtAQuestionKeepingTheRecordsBefore) {
  struct Case {
    const char* keys;
    size_t records;
    size_t reads;  // the break is the last key read: no "Press any key..."
  } cases[] = {
      {"\x03yy", 0, 1},
      {"y\x03y", 1, 2},
      {"nY\x03", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    remove("iconlib.xx");
    ASSERT_TRUE(WriteFileBytes("test.ico", ThreeImages()));
    EXPECT_EQ(RunPixtak({"pixtak", "test.ico"}, c.keys, &out_), 1);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(ReadFileBytes("iconlib.xx").size(), c.records * 1028);
    EXPECT_EQ(ScriptedConsoleReads(), c.reads);
    EXPECT_EQ(SoftScreenState()->graphics_mode, 0);
  }
}

TEST_F(KeyboardTest, TheQuestionLineTellsWhichImageIsReadAndItsMarkTurns) {
  ASSERT_TRUE(WriteFileBytes("test.ico", ThreeImages()));
  EXPECT_EQ(RunPixtak({"pixtak", "test.ico"}, "nyn", &out_), 0);
  EXPECT_EQ(g_lines_seen, (std::set<std::string>(std::begin(kReadingLines),
                                                 std::end(kReadingLines))));
}

TEST_F(KeyboardTest, AFileWithoutImagesSaysSoOnStandardErrorOnly) {
  struct Case {
    uint8_t count_low, count_high;
    const char* note;
  } cases[] = {
      {0x00, 0x00, "The icon file holds no images (count 0)\n"},
      {0xFF, 0xFF, "The icon file holds no images (count -1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::vector<uint8_t> icon = WriteIcon({});
    icon[4] = c.count_low;
    icon[5] = c.count_high;
    ASSERT_TRUE(WriteFileBytes("test.ico", icon));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunPixtak({"pixtak", "test.ico"}, "", &out_), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.note);
    EXPECT_EQ(out_, "");
  }
}

// In the window the message stands at the top left in 8x16 cells, and a
// line of 80 cells goes on at the start of the next; a display that only
// tests the frame gets none of it.
TEST_F(KeyboardTest, TheWindowShowsTheMessageAsTheDosScreenDoes) {
  const std::string path(70, 'x');
  for (int shows : {1, 0}) {
    SCOPED_TRACE(shows);
    NullDisplayReset();
    NullDisplaySetShowsOutput(shows);
    std::vector<uint8_t> frame;
    EXPECT_EQ(RunPixtak({"pixtak", path}, " ", &out_,
                        [&]() {
                          const SoftScreen* screen = SoftScreenState();
                          frame.assign(&screen->pixels[0][0], &screen->pixels[32][0]);
                        }),
              1);
    EXPECT_EQ(out_, "Cannot open icon file " + path + ".");
    ASSERT_EQ(frame.size(), 32u * 640);
    // "Cannot open icon file " and 58 x fill row one; 12 x and "." start
    // row two. The cell of an 'x' shows colour 15 somewhere; beyond the
    // text's end the screen is as the mode left it.
    auto ink_in_cell = [&](int column, int row) {
      for (int y = row * 16; y < row * 16 + 16; ++y)
        for (int x = column * 8; x < column * 8 + 8; ++x)
          if (frame[static_cast<size_t>(y) * 640 + x] == 15) return true;
      return false;
    };
    EXPECT_EQ(ink_in_cell(79, 0), shows == 1);
    EXPECT_EQ(ink_in_cell(11, 1), shows == 1);
    EXPECT_FALSE(ink_in_cell(13, 1));
  }
}

}  // namespace
