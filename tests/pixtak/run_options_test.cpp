// pixtak's options on Linux: the runs without a window against the window's
// run on the same icons, which images the options choose, the library they
// append to, and the command lines they refuse.
#include "pixtak/icon_record.h"
#include "platform/soft_screen.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

namespace {

TestImage Striped(int width, int height, int bits, int seed) {
  TestImage image = MakeImage(width, height, bits);
  int colours = bits == 1 ? 2 : 5;
  for (int c = 0; c < colours; c++) {
    image.colours.push_back(TestColour{static_cast<uint8_t>(60 * c), static_cast<uint8_t>(200 - 40 * c),
                                       static_cast<uint8_t>(37 * seed)});
  }
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      size_t n = static_cast<size_t>(y) * width + x;
      image.pixels[n] = static_cast<uint8_t>((x + y + seed) % colours);
      image.transparent[n] = (x + 2 * y + seed) % 7 == 0;
    }
  }
  return image;
}

// Three images, the last cut short in its mask.
std::vector<uint8_t> CutIcon() {
  std::vector<uint8_t> icon =
      WriteIcon({Striped(32, 32, 8, 1), Striped(16, 16, 4, 2), Striped(48, 48, 1, 3)});
  icon.resize(icon.size() - 5);
  return icon;
}

struct Outcome {
  int result;
  std::string out;
  std::string err;
};

class OptionsTest : public TempDirTest {
 protected:
  Outcome Pixtak(const std::vector<std::string>& args, const std::string& keys = "") {
    std::vector<std::string> argv = {"pixtak"};
    argv.insert(argv.end(), args.begin(), args.end());
    SoftScreenState()->graphics_mode = 0;
    NullDisplayReset();
    Outcome run;
    ::testing::internal::CaptureStderr();
    run.result = RunPixtak(argv, keys, &run.out);
    run.err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SoftScreenState()->graphics_mode, 0);
    return run;
  }
  std::vector<uint8_t> Library(const std::string& name = "iconlib.xx") {
    return ReadFileBytes(name);
  }
};

TEST_F(OptionsTest, YesAppendsExactlyWhatAnsweringYInTheWindowAppends) {
  ASSERT_TRUE(WriteFileBytes("cut.ico", CutIcon()));
  // The window's run: Y to each, then a key after the failure's message.
  Outcome window = Pixtak({"cut.ico"}, "yyyk");
  ASSERT_EQ(window.result, 1);
  ASSERT_EQ(window.out, "Cannot read and-table.");
  std::vector<uint8_t> answered = Library();
  ASSERT_EQ(answered.size(), 2u * kIconRecordBytes);
  ASSERT_EQ(rename("iconlib.xx", "window.xx"), 0);

  Outcome yes = Pixtak({"--yes", "cut.ico"});
  EXPECT_EQ(yes.result, 1);
  EXPECT_EQ(yes.out,
            "cut.ico: entry 1 of 3: 32x32, 8 bits: added\n"
            "cut.ico: entry 2 of 3: 16x16, 4 bits: added\n"
            "cut.ico: entry 3 of 3: 48x48, 1 bits: Cannot read and-table.\n");
  EXPECT_EQ(yes.err, "");
  EXPECT_EQ(Library(), answered);
  // Nothing was shown and no key was read.
  EXPECT_EQ(NullDisplayGetCounts().opens, 0);
  EXPECT_EQ(ScriptedConsoleReads(), 0u);

  // The entries chosen are the images answered Y, the others N.
  ASSERT_EQ(remove("iconlib.xx"), 0);
  Outcome second = Pixtak({"cut.ico"}, "nyNk");
  ASSERT_EQ(second.result, 1);
  std::vector<uint8_t> only_second = Library();
  ASSERT_EQ(remove("iconlib.xx"), 0);
  Outcome chosen = Pixtak({"--yes", "--entries=2", "cut.ico"});
  EXPECT_EQ(chosen.result, 0);
  EXPECT_EQ(chosen.out, "cut.ico: entry 2 of 3: 16x16, 4 bits: added\n");
  EXPECT_EQ(Library(), only_second);
}

TEST_F(OptionsTest, ListShowsTheQuestionScreensLinesAndTouchesNoLibrary) {
  ASSERT_TRUE(WriteFileBytes("cut.ico", CutIcon()));
  Outcome list = Pixtak({"--list", "--entries", "2-3", "cut.ico", "none.ico"});
  EXPECT_EQ(list.result, 1);
  EXPECT_EQ(list.out,
            "cut.ico: entry 2 of 3\n"
            "Type: 1   (Must be 1)\n"
            "Count: 3\n"
            "Original Width: 16   Original Height: 16\n"
            "Colors: 0\n"
            "Color planes: 1\n"
            "Bits: 4\n"
            "Bytes in resource: 296\n"
            "Image offset: 2270\n"
            "Size of bitmapinfoheader: 40\n"
            "Width: 16   Height: 32\n"
            "Color Planes: 1   (Must be 1)\n"
            "Bits per pixel: 4\n"
            "Type of compression: 0   (0=Uncompressed, 1=BI_RLE8, 2=BI_RLE4)\n"
            "Size of the image: 192\n"
            "Pixels per meter horizontally: 0\n"
            "Pixels per meter vertically: 0\n"
            "Color indexes actually used: 0\n"
            "Color indexes considered important: 0\n"
            "Bytes read: 2566 / 3377\n"
            "End-Of-File not yet reached.\n"
            "Would be added.\n"
            "\n"
            "cut.ico: entry 3 of 3\n"
            "Cannot read and-table.\n"
            "\n"
            "none.ico: Cannot open icon file none.ico.\n"
            "\n");
  EXPECT_TRUE(ReadFileBytes("iconlib.xx").empty());
  EXPECT_NE(access("iconlib.xx", F_OK), 0);
  EXPECT_EQ(NullDisplayGetCounts().opens, 0);
}

// Per file only the entry nearest a 32x32 record: 32x32 itself, else the
// smallest larger, else the largest; the most bits among equal sizes.
TEST_F(OptionsTest, BestTakesTheEntryThatSuitsARecordMost) {
  struct Case {
    const char* what;
    std::vector<TestImage> images;
    std::vector<std::string> extra;
    int chosen;  // 1-based
  } cases[] = {
      {"32x32 among others, most bits",
       {Striped(16, 16, 8, 1), Striped(32, 32, 4, 2), Striped(32, 32, 8, 3), Striped(48, 48, 8, 4)},
       {},
       3},
      {"the smallest larger", {Striped(16, 16, 8, 1), Striped(64, 64, 4, 2), Striped(48, 48, 1, 3)},
       {},
       3},
      {"the largest smaller", {Striped(16, 16, 8, 1), Striped(24, 24, 4, 2)}, {}, 2},
      {"among the entries chosen", {Striped(32, 32, 8, 1), Striped(16, 16, 4, 2), Striped(24, 24, 1, 3)},
       {"--entries", "2,3"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes("best.ico", WriteIcon(c.images)));
    std::vector<std::string> args = {"--yes", "--best"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.push_back("best.ico");
    Outcome best = Pixtak(args);
    EXPECT_EQ(best.result, 0);
    const std::string prefix = "best.ico: entry " + std::to_string(c.chosen) + " of ";
    EXPECT_EQ(best.out.rfind(prefix, 0), 0u) << best.out;
    EXPECT_EQ(std::count(best.out.begin(), best.out.end(), '\n'), 1) << best.out;
    ASSERT_EQ(remove("iconlib.xx"), 0);
  }
}

TEST_F(OptionsTest, SeveralFilesInOrderAndStandardInput) {
  ASSERT_TRUE(WriteFileBytes("a.ico", WriteIcon({Striped(32, 32, 8, 1)})));
  ASSERT_TRUE(WriteFileBytes("b.ico", WriteIcon({Striped(16, 16, 4, 2), Striped(32, 32, 1, 5)})));
  Outcome separate = Pixtak({"b.ico"}, "yy");
  ASSERT_EQ(separate.result, 0);
  std::vector<uint8_t> b_records = Library();
  ASSERT_EQ(remove("iconlib.xx"), 0);
  ASSERT_EQ(Pixtak({"a.ico"}, "y").result, 0);
  std::vector<uint8_t> expected = Library();
  expected.insert(expected.end(), b_records.begin(), b_records.end());
  ASSERT_EQ(remove("iconlib.xx"), 0);

  // "-" is b.ico on standard input; a missing file between them is told
  // and passed over.
  int saved = dup(0);
  int b = open("b.ico", O_RDONLY);
  ASSERT_GE(b, 0);
  ASSERT_EQ(dup2(b, 0), 0);
  close(b);
  Outcome yes = Pixtak({"--yes", "a.ico", "gone.ico", "-"});
  dup2(saved, 0);
  close(saved);
  clearerr(stdin);
  EXPECT_EQ(yes.result, 1);
  EXPECT_EQ(yes.out,
            "a.ico: entry 1 of 1: 32x32, 8 bits: added\n"
            "gone.ico: Cannot open icon file gone.ico.\n"
            "-: entry 1 of 2: 16x16, 4 bits: added\n"
            "-: entry 2 of 2: 32x32, 1 bits: added\n");
  EXPECT_EQ(Library(), expected);

  // In the window, with an option, the files follow each other as well.
  ASSERT_EQ(remove("iconlib.xx"), 0);
  Outcome window = Pixtak({"--library", "iconlib.xx", "a.ico", "b.ico"}, "yyy");
  EXPECT_EQ(window.result, 0);
  EXPECT_EQ(window.out, "");
  EXPECT_EQ(Library(), expected);
  EXPECT_EQ(NullDisplayGetCounts().opens, 1);
}

// The plain command line imports its first file as ever; the others are
// named on standard error, and "-" is a file's name there.
TEST_F(OptionsTest, PlainCommandLineStillImportsOnlyItsFirstFile) {
  ASSERT_TRUE(WriteFileBytes("a.ico", WriteIcon({Striped(32, 32, 8, 1)})));
  ASSERT_TRUE(WriteFileBytes("-", WriteIcon({Striped(16, 16, 4, 2)})));
  Outcome one = Pixtak({"a.ico"}, "y");
  std::vector<uint8_t> alone = Library();
  ASSERT_EQ(remove("iconlib.xx"), 0);
  Outcome two = Pixtak({"a.ico", "b.ico", "-"}, "y");
  EXPECT_EQ(two.result, one.result);
  EXPECT_EQ(two.out, one.out);
  EXPECT_EQ(Library(), alone);
  EXPECT_EQ(two.err,
            "pixtak: b.ico not read: only the first file is imported without options\n"
            "pixtak: - not read: only the first file is imported without options\n");
  ASSERT_EQ(remove("iconlib.xx"), 0);
  Outcome dash = Pixtak({"-"}, "y");
  EXPECT_EQ(dash.result, 0);
  EXPECT_EQ(Library().size(), static_cast<size_t>(kIconRecordBytes));
}

// The default library is found in whatever case a FAT disk gave it; with
// two spellings nothing is changed; --library names another.
TEST_F(OptionsTest, LibraryInAnyCaseTwoSpellingsRefusedOrNamed) {
  ASSERT_TRUE(WriteFileBytes("a.ico", WriteIcon({Striped(32, 32, 8, 1)})));
  std::vector<uint8_t> record(kIconRecordBytes, 7);
  ASSERT_TRUE(WriteFileBytes("ICONLIB.XX", record));
  Outcome upper = Pixtak({"a.ico"}, "y");
  EXPECT_EQ(upper.result, 0);
  EXPECT_EQ(Library("ICONLIB.XX").size(), 2u * kIconRecordBytes);
  EXPECT_NE(access("iconlib.xx", F_OK), 0);

  ASSERT_TRUE(WriteFileBytes("iconlib.xx", record));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"a.ico"}, std::vector<std::string>{"--yes", "a.ico"}}) {
    Outcome both = Pixtak(args, "y");
    EXPECT_EQ(both.result, 1);
    EXPECT_EQ(both.out, "");
    EXPECT_EQ(both.err,
              "pixtak: both iconlib.xx and ICONLIB.XX are here; nothing changed "
              "(name one with --library)\n");
    EXPECT_EQ(NullDisplayGetCounts().opens, 0);
  }
  EXPECT_EQ(Library("iconlib.xx"), record);
  EXPECT_EQ(Library("ICONLIB.XX").size(), 2u * kIconRecordBytes);

  Outcome named = Pixtak({"--yes", "--library", "other.xx", "a.ico"});
  EXPECT_EQ(named.result, 0);
  EXPECT_EQ(Library("other.xx").size(), static_cast<size_t>(kIconRecordBytes));
  EXPECT_EQ(Library("iconlib.xx"), record);
}

TEST_F(OptionsTest, BadCommandLinesGiveTheUsageOnStandardErrorAndExitCode2) {
  ASSERT_TRUE(WriteFileBytes("a.ico", WriteIcon({Striped(32, 32, 8, 1)})));
  std::string kTooManyParts = "1";
  for (int part = 2; part <= 33; part++) kTooManyParts += "," + std::to_string(part);
  struct Case {
    std::vector<std::string> args;
    std::string why;
  } cases[] = {
      {{"-x", "a.ico"}, "pixtak: unknown option -x\n"},
      {{"a.ico", "--yes", "--bogus"}, "pixtak: unknown option --bogus\n"},
      {{"--yes", "--entries"}, "pixtak: --entries needs a list of entries\n"},
      {{"--yes", "--entries", "0", "a.ico"}, "pixtak: not a list of entries: 0\n"},
      {{"--yes", "--entries=3-1", "a.ico"}, "pixtak: not a list of entries: 3-1\n"},
      {{"--yes", "--entries=1,", "a.ico"}, "pixtak: not a list of entries: 1,\n"},
      {{"--yes", "--entries=40000", "a.ico"}, "pixtak: not a list of entries: 40000\n"},
      {{"--yes", "--entries", kTooManyParts, "a.ico"},
       "pixtak: not a list of entries: " + kTooManyParts + "\n"},
      {{"--yes", "--library=", "a.ico"}, "pixtak: --library needs a file name\n"},
      {{"--list", "--yes", "a.ico"}, "pixtak: --list and --yes exclude each other\n"},
      {{"--yes"}, "pixtak: no icon file named\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Outcome bad = Pixtak(c.args);
    EXPECT_EQ(bad.result, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err.rfind(c.why, 0), 0u) << bad.err;
    EXPECT_NE(bad.err.find("\nUsage: pixtak FILE\n"), std::string::npos);
    EXPECT_EQ(NullDisplayGetCounts().opens, 0);
  }
  EXPECT_NE(access("iconlib.xx", F_OK), 0);
}

}  // namespace
