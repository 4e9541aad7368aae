// show on the software kit, in this process: the frame at every key wait
// read from the kit's screen and compared with the records, the page the
// keys lead to, and the grid against the exported contact sheet.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "iconlib/iconlib_entry.h"
#include "platform/soft_screen.h"
#include "tests/iconlib/library_fixture.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

namespace {

using Frame = std::vector<uint8_t>;  // 640 x 480 palette indices

class Show : public LibraryDirectory {
 protected:
  void SetUp() override {
    LibraryDirectory::SetUp();
    NullDisplayReset();
    frames_.clear();
  }
  void TearDown() override {
    ScriptedConsoleBeforeEachRead({});
    LibraryDirectory::TearDown();
  }

  int Entry(std::vector<std::string> args) {
    args.insert(args.begin(), "iconlib");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return IconlibEntry(static_cast<int>(args.size()), argv.data());
  }
  // The keys for the next run; the screen is kept before every read, as
  // where the user looks at it. (A load ends the watch of the one before.)
  void Keys(const std::string& keys) {
    ScriptedConsoleLoadBytes(reinterpret_cast<const unsigned char*>(keys.data()), keys.size());
    ScriptedConsoleBeforeEachRead([this] {
      const SoftScreen* screen = SoftScreenState();
      frames_.emplace_back(&screen->pixels[0][0], &screen->pixels[0][0] + 640 * 480);
    });
  }
  std::string Lib() const { return (dir_ / "iconlib.xx").string(); }

  std::vector<Frame> frames_;
};

// The record's pixels in its cell of the page, its frame around them.
void ExpectCell(const Frame& frame, int cell, const std::string& record) {
  int left = cell % 16 * 40, top = cell / 16 * 54;
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 32; x++)
      ASSERT_EQ(frame[(top + 4 + y) * 640 + left + 4 + x], (uint8_t)record[4 + y * 32 + x])
          << "cell " << cell << " pixel " << x << "," << y;
  }
  EXPECT_EQ(frame[(top + 3) * 640 + left + 3], 21);
  EXPECT_EQ(frame[(top + 36) * 640 + left + 36], 21);
}

bool CellEmpty(const Frame& frame, int cell) {
  int left = cell % 16 * 40, top = cell / 16 * 54;
  for (int y = 0; y < 54; y++) {
    for (int x = 0; x < 40; x++)
      if (frame[(top + y) * 640 + left + x] != 255) return false;
  }
  return true;
}

TEST_F(Show, PagesOfRecordsFollowTheKeys) {
  Write("iconlib.xx", TestLibrary(300));
  // PgDn, PgDn, PgDn (no page after the third), x (no paging key), PgUp,
  // Home, End, Esc.
  Keys(std::string("\0\x51\0\x51\0\x51x\0\x49\0\x47\0\x4f\x1b", 14));
  EXPECT_EQ(Entry({"show", Lib()}), 0);
  EXPECT_EQ(ScriptedConsoleRemaining(), 0u);
  EXPECT_FALSE(NullDisplayIsOpen());
  // A frame before each character read, two for each paging key.
  const int pages[] = {1, 1, 2, 2, 3, 3, 3, 3, 3, 2, 2, 1, 1, 3};
  ASSERT_EQ(frames_.size(), sizeof pages / sizeof pages[0]);
  for (size_t i = 0; i < frames_.size(); i++) {
    SCOPED_TRACE(i);
    int first = (pages[i] - 1) * 128;
    for (int cell = 0; cell < 128; cell++) {
      if (first + cell < 300)
        ExpectCell(frames_[i], cell, TestRecord(first + cell + 1));
      else
        ASSERT_TRUE(CellEmpty(frames_[i], cell)) << cell;
    }
  }
  EXPECT_NE(frames_[0], frames_[2]);
  const SoftScreen* screen = SoftScreenState();
  EXPECT_EQ(screen->registers[255][0], 2);  // the fixed palette was loaded
  EXPECT_EQ(screen->registers[48][0], 63);
}

TEST_F(Show, GridIsTheExportedSheet) {
  Write("iconlib.xx", TestLibrary(40));
  Keys("\x1b");
  ASSERT_EQ(Entry({"show", Lib()}), 0);
  ASSERT_EQ(Entry({"export", Lib(), (dir_ / "sheet.bmp").string()}), 0);
  ASSERT_EQ(frames_.size(), 1u);
  std::string bmp = Read("sheet.bmp");
  ASSERT_EQ(bmp.size(), 1078u + 640 * 3 * 54);
  for (int y = 0; y < 3 * 54; y++) {
    for (int x = 0; x < 640; x++) {
      uint8_t in_sheet = bmp[1078 + (3 * 54 - 1 - y) * 640 + x];
      ASSERT_EQ(frames_[0][y * 640 + x], in_sheet) << x << "," << y;
    }
  }
}

TEST_F(Show, RecordWithWrongHeaderShowsAs32By32AndEmptyLibraryShowsAPage) {
  std::string library = TestLibrary(2);
  library[1028] = 0x7F;  // record 2 claims 128 columns
  Write("iconlib.xx", library);
  Keys("\x1b");
  ASSERT_EQ(Entry({"show", Lib()}), 0);
  std::string shown = library.substr(1028, 1028);
  ExpectCell(frames_[0], 1, shown);
  EXPECT_TRUE(CellEmpty(frames_[0], 2));

  Write("iconlib.xx", "");
  Keys("\x1b");
  ASSERT_EQ(Entry({"show", Lib()}), 0);
  ASSERT_EQ(frames_.size(), 2u);
  EXPECT_TRUE(CellEmpty(frames_[1], 0));
}

TEST_F(Show, NoScreenIsAFailureBeforeAnyKey) {
  Write("iconlib.xx", TestLibrary(1));
  NullDisplaySetAvailable(0);
  Keys("");
  EXPECT_EQ(Entry({"show", Lib()}), 1);
  EXPECT_TRUE(frames_.empty());
}

}  // namespace
