#include "pixtak/icon_question.h"
#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/graphics_kit.h"
#include "platform/soft_screen.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const char kLibrary[] = "iconlib.xx";

// A recognisable image: colours from a small table, a transparent band and
// a few inverting pixels, different at every size and depth.
TestImage PatternImage(int width, int height, int bits) {
  TestImage image = MakeImage(width, height, bits);
  const TestColour table[6] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},
                               {0, 0, 255},   {128, 64, 192}, {255, 255, 255}};
  int colours = bits == 1 ? 2 : 6;
  image.colours.assign(table, table + colours);
  if (bits == 1) image.colours[1] = TestColour{255, 0, 0};  // still drawn white
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      size_t n = static_cast<size_t>(y) * width + x;
      image.pixels[n] = static_cast<uint8_t>((x + 2 * y) % colours);
      image.transparent[n] = (y % 5 == 1) || (x == width - 1);
    }
  }
  return image;
}

uint8_t ReducedColour(const TestImage& image, int x, int y) {
  uint8_t p = image.PixelAt(x, y);
  if (image.bits == 1) return (p & 1) ? 63 : 0;
  TestColour c = image.colours[p];
  return static_cast<uint8_t>(16 * (c.red >> 6) + 4 * (c.green >> 6) + (c.blue >> 6));
}

// The composed pixel: its colour where the mask is opaque, 255 XOR it
// where the mask lets the background through.
uint8_t ComposedPixel(const TestImage& image, int x, int y) {
  uint8_t q = ReducedColour(image, x, y);
  return image.TransparentAt(x, y) ? static_cast<uint8_t>(255 ^ q) : q;
}

// Source index of record column or row i for the sizes these tests use.
int SourceIndex(int length, int i) {
  if (length == 16) return i / 2;
  if (length == 48) return i + i / 2;
  return i;
}

std::vector<uint8_t> ExpectedRecord(const TestImage& image) {
  std::vector<uint8_t> record = {0x1F, 0, 0x1F, 0};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      record.push_back(ComposedPixel(image, SourceIndex(image.width, x),
                                     SourceIndex(image.height, y)));
  return record;
}

std::vector<uint8_t> RecordAt(const std::vector<uint8_t>& library, size_t n) {
  return std::vector<uint8_t>(library.begin() + kIconRecordBytes * n,
                              library.begin() + kIconRecordBytes * (n + 1));
}

class ImportTest : public TempDirTest {
 protected:
  int Run(const std::vector<uint8_t>& icon, const std::string& keys) {
    EXPECT_TRUE(WriteFileBytes("test.ico", icon));
    return RunPixtak({"pixtak", "test.ico"}, keys, &out_);
  }
  std::string out_;
};

TEST_F(ImportTest, NoArgumentWritesTheUsageAndStaysInTextMode) {
  SoftScreenState()->graphics_mode = 0;
  NullDisplayReset();
  EXPECT_EQ(RunPixtak({"pixtak"}, "", &out_), 1);
  EXPECT_EQ(out_,
            "Menvox Pixtak for Menvox V4.00\n"
            "To add icons to Menvox' icon-library:\n\n"
            "PIXTAK <FILE>\n\n"
            "Where <FILE> is a windows icon(.ico) file.\n\n");
  EXPECT_EQ(NullDisplayGetCounts().opens, 0);
}

// A lone --help or --version is answered without a display; with a file
// after it, "--help" is the file's name as before.
TEST_F(ImportTest, OnlyALoneHelpOrVersionRequestIsAnswered) {
  const std::string usage =
      "Menvox Pixtak for Menvox V4.00\n"
      "To add icons to Menvox' icon-library:\n\n"
      "PIXTAK <FILE>\n\n"
      "Where <FILE> is a windows icon(.ico) file.\n\n";
  struct {
    std::vector<std::string> args;
    int result;
    std::string output;
    int opens;
  } cases[] = {
      {{"pixtak", "--help"}, 0, usage, 0},
      {{"pixtak", "--version"}, 0, "Menvox Pixtak for Menvox V4.00\n", 0},
      {{"pixtak", "--help", "test.ico"}, 1, "Cannot open icon file --help.", 1},
      {{"pixtak", "/?"}, 1, "Cannot open icon file /?.", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    SoftScreenState()->graphics_mode = 0;
    NullDisplayReset();
    EXPECT_EQ(RunPixtak(c.args, "k", &out_), c.result);
    EXPECT_EQ(out_, c.output);
    EXPECT_EQ(NullDisplayGetCounts().opens, c.opens);
    EXPECT_EQ(SoftScreenState()->graphics_mode, 0);
  }
}

TEST_F(ImportTest, NoAdapterEndsSilently) {
  NullDisplaySetAvailable(0);
  ASSERT_TRUE(WriteFileBytes("test.ico", WriteIcon({PatternImage(32, 32, 4)})));
  EXPECT_EQ(RunPixtak({"pixtak", "test.ico"}, "", &out_), 1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(NullDisplayGetCounts().opens, 0);
  EXPECT_EQ(ScriptedConsoleReads(), 0u);
}

TEST_F(ImportTest, AcceptedImageIsAppendedAndShownOnTheQuestionScreen) {
  TestImage image = PatternImage(32, 32, 4);
  std::vector<uint8_t> icon = WriteIcon({image});
  ASSERT_TRUE(WriteFileBytes("test.ico", icon));
  // Further arguments are ignored.
  EXPECT_EQ(RunPixtak({"pixtak", "test.ico", "other.ico"}, "y", &out_), 0);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(ScriptedConsoleRemaining(), 0u);
  EXPECT_EQ(SoftScreenState()->graphics_mode, 0);

  std::vector<uint8_t> library = ReadFileBytes(kLibrary);
  ASSERT_EQ(library.size(), static_cast<size_t>(kIconRecordBytes));
  EXPECT_EQ(library, ExpectedRecord(image));

  // The record at (304, 304), one pixel of background, then the box.
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      ASSERT_EQ(ScreenAt(304 + x, 304 + y), library[4 + 32 * y + x]) << x << "," << y;
  for (int i = 302; i <= 337; i++) {
    EXPECT_EQ(ScreenAt(i, 302), 0);
    EXPECT_EQ(ScreenAt(i, 337), 0);
    EXPECT_EQ(ScreenAt(302, i), 0);
    EXPECT_EQ(ScreenAt(337, i), 0);
  }
  for (int i = 303; i <= 336; i++) {
    EXPECT_EQ(ScreenAt(i, 303), 255);
    EXPECT_EQ(ScreenAt(303, i), 255);
  }
  EXPECT_EQ(ScreenAt(301, 301), 255);
  EXPECT_EQ(ScreenAt(338, 338), 255);

  std::string read_line = "Bytes read: " + std::to_string(icon.size()) + " / " +
                          std::to_string(icon.size());
  struct Line {
    std::string text;
    int x, y;
  };
  const Line lines[] = {
      {"Type: 1   (Must be 1)", 10, 10},
      {"Count: 1", 10, 25},
      {"Original Width: 32   Original Height: 32", 10, 40},
      {"Colors: 0", 10, 55},
      {"Color planes: 1", 10, 70},
      {"Bits: 4", 10, 85},
      {"Bytes in resource: " + std::to_string(icon.size() - 22), 10, 100},
      {"Image offset: 22", 10, 115},
      {"Size of bitmapinfoheader: 40", 10, 130},
      {"Width: 32   Height: 64", 10, 145},
      {"Color Planes: 1   (Must be 1)", 10, 160},
      {"Bits per pixel: 4", 10, 175},
      {"Type of compression: 0   (0=Uncompressed, 1=BI_RLE8, 2=BI_RLE4)", 10, 190},
      {"Size of the image: 640", 10, 205},
      {"Pixels per meter horizontally: 0", 10, 220},
      {"Pixels per meter vertically: 0", 10, 235},
      {"Color indexes actually used: 0", 10, 250},
      {"Color indexes considered important: 0", 10, 265},
      {read_line, 400, 10},
      {"End-Of-File reached.", 400, 25},
      {"Add this icon to the library? (Y/N)", 190, 350},
  };
  for (const Line& line : lines) EXPECT_TRUE(TextShownAt(line.text.c_str(), line.x, line.y, 0, 255));
}

TEST_F(ImportTest, AnswersChooseWhichImagesAreAppendedBehindEarlierRuns) {
  std::vector<uint8_t> earlier(kIconRecordBytes, 0xAB);
  ASSERT_TRUE(WriteFileBytes(kLibrary, earlier));
  TestImage first = PatternImage(16, 16, 1);
  TestImage second = PatternImage(24, 24, 8);
  TestImage third = PatternImage(48, 48, 4);
  EXPECT_EQ(Run(WriteIcon({first, second, third}), "ynY"), 0);
  EXPECT_EQ(out_, "");
  std::vector<uint8_t> library = ReadFileBytes(kLibrary);
  ASSERT_EQ(library.size(), 3u * kIconRecordBytes);
  EXPECT_EQ(RecordAt(library, 0), earlier);
  EXPECT_EQ(RecordAt(library, 1), ExpectedRecord(first));
  EXPECT_EQ(RecordAt(library, 2), ExpectedRecord(third));
}

TEST_F(ImportTest, DeclinedImagesAppendNothing) {
  TestImage image = PatternImage(32, 32, 8);
  EXPECT_EQ(Run(WriteIcon({image, image, image}), std::string("n\r\x1b", 3)), 0);
  struct stat st;
  EXPECT_NE(stat(kLibrary, &st), 0);
}

TEST_F(ImportTest, EachQuestionTakesOneCharacterOfAFunctionKey) {
  // F1 arrives as 0, then ';': it declines two images; 'y' takes the third.
  TestImage image = PatternImage(16, 16, 4);
  EXPECT_EQ(Run(WriteIcon({image, image, image}), std::string("\0;y", 3)), 0);
  EXPECT_EQ(ReadFileBytes(kLibrary), ExpectedRecord(image));
}

TEST_F(ImportTest, BytesAfterTheImageSwapTheEndOfFileLineColours) {
  TestImage image = PatternImage(32, 32, 1);
  image.clr_used = INT32_MIN;
  std::vector<uint8_t> icon = WriteIcon({image});
  size_t image_end = icon.size();
  icon.insert(icon.end(), 10, 0);
  EXPECT_EQ(Run(icon, "n"), 0);
  std::string read_line = "Bytes read: " + std::to_string(image_end) + " / " +
                          std::to_string(icon.size());
  EXPECT_TRUE(TextShownAt(read_line.c_str(), 400, 10, 0, 255));
  EXPECT_TRUE(TextShownAt("End-Of-File not yet reached.", 400, 25, 255, 0));
  EXPECT_TRUE(TextShownAt("Color indexes actually used: -2147483648", 10, 250, 0, 255));
}

// Every frame the user sees, at each wait for a key, as the software
// screen holds it.
std::vector<std::vector<uint8_t>> FramesOf(const std::vector<uint8_t>& icon,
                                           const std::string& keys, bool fill_each_image) {
  EXPECT_TRUE(WriteFileBytes("test.ico", icon));
  std::vector<std::vector<uint8_t>> frames;
  std::string out;
  RunPixtak({"pixtak", "test.ico"}, keys, &out, [&]() {
    const uint8_t* pixels = &SoftScreenState()->pixels[0][0];
    frames.emplace_back(pixels, pixels + kScreenWidth * kScreenHeight);
    // Forgotten, the last screen is filled over before the next image.
    if (fill_each_image) ForgetQuestionScreen();
  });
  return frames;
}

// The images after a file's first draw only what differs from the screen
// before; each frame must still be the one drawn on a filled screen: lines
// that shrink (the end-of-file line, a long colour count field), lines the
// large image covers, and the screen a failure's message is shown on.
TEST_F(ImportTest, LaterImagesShowTheScreensOfAFilledScreen) {
  TestImage long_field = PatternImage(32, 32, 4);
  long_field.clr_used = INT32_MIN;
  std::vector<uint8_t> several = WriteIcon({PatternImage(16, 16, 1), PatternImage(200, 200, 8),
                                            long_field, PatternImage(48, 48, 4),
                                            PatternImage(32, 32, 8)});
  TestImage first = PatternImage(32, 32, 4);
  std::vector<uint8_t> cut = WriteIcon({first, PatternImage(48, 48, 8)});
  cut.resize(38 + EncodeImage(first).size() + 40 + 1024 + 100);  // in the second's pixels
  struct Case {
    const char* name;
    std::vector<uint8_t> icon;
    const char* keys;
    size_t waits;
  };
  const Case cases[] = {{"five images", several, "ynyny", 5},
                        {"failure", cut, "yk", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<uint8_t>> drawn = FramesOf(c.icon, c.keys, false);
    std::vector<std::vector<uint8_t>> filled = FramesOf(c.icon, c.keys, true);
    ASSERT_EQ(drawn.size(), c.waits);
    ASSERT_EQ(filled.size(), c.waits);
    for (size_t i = 0; i < c.waits; i++) {
      SCOPED_TRACE(i);
      // Each wait shows a screen of its own, so that the comparison is of
      // screens that were drawn over another.
      if (i > 0) {
        EXPECT_TRUE(drawn[i - 1] != drawn[i]);
      }
      EXPECT_TRUE(drawn[i] == filled[i]);
    }
  }
}

TEST_F(ImportTest, EmptyDirectoryEndsAtOnceWithoutAKey) {
  for (int16_t count : {0, -3}) {
    std::vector<uint8_t> icon = {0, 0, 1, 0, static_cast<uint8_t>(count & 0xFF),
                                 static_cast<uint8_t>((count >> 8) & 0xFF)};
    EXPECT_EQ(Run(icon, ""), 0);
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(TextShownAt("                ", 10, 460, 0, 0));  // untouched
  }
}

// Every failure: its message alone on standard output, "Press any key..."
// at (10, 460), one key awaited, text mode, exit code 1, and the records
// of images accepted before it kept.
TEST_F(ImportTest, FailuresWriteTheirMessageAndWaitForAKey) {
  TestImage first = PatternImage(32, 32, 4);
  TestImage second = PatternImage(16, 16, 8);
  std::vector<uint8_t> good = WriteIcon({first, second});
  const size_t second_start = 38 + EncodeImage(first).size();
  const size_t table_start = second_start + 40;
  const size_t xor_start = table_start + 1024;
  const size_t and_start = xor_start + 256;
  auto cut = [&](size_t length) {
    return std::vector<uint8_t>(good.begin(), good.begin() + length);
  };
  std::vector<uint8_t> refused_depth = good;
  refused_depth[second_start + 14] = 2;
  std::vector<uint8_t> too_wide = good;
  too_wide[6 + 16] = 0;  // the second entry's bWidth: 256, beyond its data,
  too_wide[second_start + 4] = 0;  // and a biWidth that gives no size
  struct Case {
    const char* name;
    std::vector<uint8_t> icon;
    const char* message;
    size_t records;
  };
  const Case cases[] = {
      {"header", cut(5), "Cannot read header.", 0},
      {"entry", cut(37), "Cannot read icon entry.", 0},
      {"info header", cut(second_start + 39), "Cannot read bitmapinfoheader.", 1},
      {"colour table", cut(table_start + 1022), "Cannot read colortable.", 1},
      {"xor", cut(xor_start + 255), "Cannot read xor-table.", 1},
      {"and", cut(and_start + 63), "Cannot read and-table.", 1},
      {"depth", refused_depth, "Cannot import an image of 2 bits per pixel.", 1},
      {"width 0 is 256", too_wide, "Cannot read xor-table.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove(kLibrary);
    EXPECT_EQ(Run(c.icon, "yy!"), 1);
    EXPECT_EQ(out_, c.message);
    // Kept for the text screen after graphics mode: the same, and a line end.
    testing::internal::CaptureStdout();
    WriteLastMessageAgain();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.message) + "\n");
    EXPECT_TRUE(TextShownAt("Press any key...", 10, 460, 0, 255));
    EXPECT_EQ(ScriptedConsoleReads(), c.records + 1);
    EXPECT_EQ(SoftScreenState()->graphics_mode, 0);
    EXPECT_EQ(ReadFileBytes(kLibrary).size(), c.records * kIconRecordBytes);
  }
}

TEST_F(ImportTest, UnopenableFilesAreReported) {
  EXPECT_EQ(RunPixtak({"pixtak", "no such.ico"}, "k", &out_), 1);
  EXPECT_EQ(out_, "Cannot open icon file no such.ico.");
  EXPECT_TRUE(TextShownAt("Press any key...", 10, 460, 0, 255));
  EXPECT_EQ(ScriptedConsoleRemaining(), 0u);
  // Written again (inside the run, while the path lives): the same bytes.
  const char path[] = "no such.ico";
  testing::internal::CaptureStdout();
  WriteMessageWithText(kTextCannotOpenIconFile, path);
  WriteLastMessageAgain();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cannot open icon file no such.ico.Cannot open icon file no such.ico.\n");

  // Found out before the first question: the one key is "Press any key...".
  ASSERT_EQ(mkdir(kLibrary, 0755), 0);
  TestImage image = PatternImage(32, 32, 4);
  EXPECT_EQ(Run(WriteIcon({image, image}), "k"), 1);
  EXPECT_EQ(out_, "Cannot open icon library file.");
  EXPECT_EQ(ScriptedConsoleRemaining(), 0u);
}

// pixtak on the icon file in a child process, so that limits and faults set
// up by prepare() stay in the child. Its standard output is kept in a file.
pid_t StartPixtakChild(const std::string& icon, const std::string& keys,
                       const std::function<bool()>& prepare) {
  fflush(nullptr);
  pid_t child = fork();
  if (child != 0) return child;
  alarm(30);  // a run that waits forever ends here, as a failure
  signal(SIGXFSZ, SIG_IGN);
  // Opened first: prepare() may leave a directory the child cannot write.
  FILE* f = fopen("child-out.txt", "wb");
  if (f == nullptr) _exit(98);
  if (!prepare()) _exit(99);
  std::string out;
  int result = RunPixtak({"pixtak", icon}, keys, &out);
  fputs(out.c_str(), f);
  fclose(f);
  _exit(result + 10 * static_cast<int>(ScriptedConsoleRemaining()));
}

struct ChildRun {
  int exit_code;  // pixtak's, plus 10 for each key left over; -1 if killed
  std::string out;
};

ChildRun FinishPixtakChild(pid_t child) {
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  std::vector<uint8_t> out = ReadFileBytes("child-out.txt");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out.begin(), out.end())};
}

// A limit on the size of the files the child writes, as a full disk would
// set one.
bool LimitFileSize(rlim_t bytes) {
  struct rlimit limit = {bytes, bytes};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Makes every ftruncate of the child fail with EIO.
bool FailTruncation() {
#if defined(__x86_64__)
  const uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  const uint32_t arch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ftruncate, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                               filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether the process waits for a flock(2) lock, as /proc/locks lists it.
bool WaitsForLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  const std::string mark = " " + std::to_string(pid) + " ";
  while (std::getline(locks, line)) {
    if (line.find("-> FLOCK") != std::string::npos && line.find(mark) != std::string::npos)
      return true;
  }
  return false;
}

// A library that cannot grow by a whole record (a full disk, here a file
// size limit) is put back to its former length, so that no half record
// shifts every record after it.
TEST_F(ImportTest, ShortLibraryWriteIsUndone) {
  std::vector<uint8_t> earlier(kIconRecordBytes, 0xAB);
  ASSERT_TRUE(WriteFileBytes(kLibrary, earlier));
  TestImage image = PatternImage(32, 32, 4);
  ASSERT_TRUE(WriteFileBytes("test.ico", WriteIcon({image, image})));
  ChildRun run = FinishPixtakChild(
      StartPixtakChild("test.ico", "yk", [] { return LimitFileSize(kIconRecordBytes + 500); }));
  EXPECT_EQ(run.exit_code, 1) << "10 and more: keys left over, the second image was shown";
  EXPECT_EQ(run.out, "Cannot write icon library file.");
  EXPECT_EQ(ReadFileBytes(kLibrary), earlier);
}

// The append waits for another program's lock on the library and measures
// the library only once it holds the lock, so that the undo of its failed
// write keeps the record the other program added meanwhile.
TEST_F(ImportTest, AppendWaitsForTheLockAndItsUndoKeepsAnotherRunsRecord) {
  std::vector<uint8_t> earlier(kIconRecordBytes, 0xAB);
  const std::vector<uint8_t> others(kIconRecordBytes, 0xCD);
  ASSERT_TRUE(WriteFileBytes(kLibrary, earlier));
  ASSERT_TRUE(WriteFileBytes("test.ico", WriteIcon({PatternImage(32, 32, 4)})));
  int other = open(kLibrary, O_WRONLY | O_APPEND);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  // The child's copy of the descriptor would hold the lock as well.
  pid_t child = StartPixtakChild("test.ico", "yk", [other] {
    return close(other) == 0 && LimitFileSize(2 * kIconRecordBytes + 500);
  });
  bool waited = false;
  for (int i = 0; i < 2000 && !waited; ++i) {
    waited = WaitsForLock(child);
    if (!waited && waitpid(child, nullptr, WNOHANG) != 0) break;
    if (!waited) usleep(10000);
  }
  EXPECT_TRUE(waited) << "pixtak did not wait for the lock of iconlib.xx";
  ASSERT_EQ(write(other, others.data(), others.size()), static_cast<ssize_t>(others.size()));
  ASSERT_EQ(close(other), 0);
  ChildRun run = FinishPixtakChild(child);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Cannot write icon library file.");
  earlier.insert(earlier.end(), others.begin(), others.end());
  EXPECT_EQ(ReadFileBytes(kLibrary), earlier);
}

// An undo that fails itself is reported: the library now ends in part of
// a record, and the next run refuses to add to it.
TEST_F(ImportTest, FailedUndoIsReportedAndTheDamagedLibraryRefused) {
  std::vector<uint8_t> library(kIconRecordBytes, 0xAB);
  ASSERT_TRUE(WriteFileBytes(kLibrary, library));
  TestImage image = PatternImage(32, 32, 4);
  ASSERT_TRUE(WriteFileBytes("test.ico", WriteIcon({image})));
  ChildRun run = FinishPixtakChild(StartPixtakChild(
      "test.ico", "yk", [] { return LimitFileSize(kIconRecordBytes + 500) && FailTruncation(); }));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Cannot write icon library file; it is now damaged.");
  std::vector<uint8_t> record = ExpectedRecord(image);
  library.insert(library.end(), record.begin(), record.begin() + 500);
  EXPECT_EQ(ReadFileBytes(kLibrary), library);

  EXPECT_EQ(Run(WriteIcon({image}), "yk"), 1);
  EXPECT_EQ(out_, "Cannot add to damaged icon library file.");
  EXPECT_EQ(ReadFileBytes(kLibrary), library);
}

// A library of a length that is not whole records is damaged: nothing is
// added to it, and the import ends there as after a failed write.
TEST_F(ImportTest, LibraryOfPartRecordsIsRefused) {
  TestImage image = PatternImage(32, 32, 4);
  for (size_t length : {size_t{3}, size_t{kIconRecordBytes - 1}, size_t{2 * kIconRecordBytes + 1}}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> damaged(length);
    for (size_t i = 0; i < length; ++i) damaged[i] = static_cast<uint8_t>(i * 13);
    ASSERT_TRUE(WriteFileBytes(kLibrary, damaged));
    EXPECT_EQ(Run(WriteIcon({image, image}), "yyk"), 1);
    EXPECT_EQ(out_, "Cannot add to damaged icon library file.");
    EXPECT_TRUE(TextShownAt("Press any key...", 10, 460, 0, 255));
    EXPECT_EQ(ScriptedConsoleRemaining(), 1u) << "the second image was shown";
    EXPECT_EQ(ReadFileBytes(kLibrary), damaged);
  }
}

// What is not a regular file is no icon file: refused at once, where a
// named pipe would wait for a writer forever.
TEST_F(ImportTest, IconPathThatIsNoRegularFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo("pipe.ico", 0644), 0);
  ASSERT_EQ(mkdir("folder.ico", 0755), 0);
  for (const char* path : {"pipe.ico", "folder.ico", "/dev/null"}) {
    SCOPED_TRACE(path);
    ChildRun run = FinishPixtakChild(StartPixtakChild(path, "k", [] { return true; }));
    EXPECT_EQ(run.exit_code, 1) << "-1: killed while it waited";
    EXPECT_EQ(run.out, std::string("Cannot open icon file ") + path + ".");
  }
  EXPECT_TRUE(ReadFileBytes(kLibrary).empty());
}

// A library that is not a regular file would take the records nowhere
// (/dev/null), fail as if it were damaged (/dev/full) or wait on the open
// forever (a named pipe): each is refused before the first question, and
// before anything is written. A link to a regular file stays a library.
TEST_F(ImportTest, LibraryThatIsNoRegularFileIsRefusedBeforeTheFirstQuestion) {
  TestImage image = PatternImage(32, 32, 4);
  ASSERT_TRUE(WriteFileBytes("test.ico", WriteIcon({image})));
  ASSERT_EQ(mkfifo("pipe.xx", 0644), 0);
  for (const char* target : {"/dev/null", "/dev/full", "pipe.xx"}) {
    SCOPED_TRACE(target);
    ASSERT_EQ(symlink(target, kLibrary), 0);
    // One key: "Press any key..."; a question would have taken it.
    ChildRun run = FinishPixtakChild(StartPixtakChild("test.ico", "k", [] { return true; }));
    EXPECT_EQ(run.exit_code, 1) << "-1: killed while it waited; 10 and more: keys left over";
    EXPECT_EQ(run.out, "Cannot open icon library file.");
    ASSERT_EQ(unlink(kLibrary), 0);
  }

  const std::vector<uint8_t> earlier(kIconRecordBytes, 0xAB);
  ASSERT_TRUE(WriteFileBytes("real.xx", earlier));
  ASSERT_EQ(symlink("real.xx", kLibrary), 0);
  EXPECT_EQ(Run(WriteIcon({image}), "y"), 0);
  std::vector<uint8_t> grown = earlier;
  std::vector<uint8_t> record = ExpectedRecord(image);
  grown.insert(grown.end(), record.begin(), record.end());
  EXPECT_EQ(ReadFileBytes("real.xx"), grown);
  struct stat st;
  ASSERT_EQ(lstat(kLibrary, &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Permissions bind root only on a read-only file system; as root, the
// child takes the nobody user so that a read-only file and a read-only
// directory mean what they mean to a user.
bool BecomeAUser() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

// A library that cannot be written is found out before any image is shown:
// as read-only file, left as it is, and, when there is none, as a directory
// that takes no new file, where none is made. A one-image file answered
// with one key: before, that key declined the image and the run ended 0.
TEST_F(ImportTest, LibraryThatCannotBeWrittenStopsTheRunBeforeTheFirstQuestion) {
  TestImage image = PatternImage(32, 32, 4);
  const std::vector<uint8_t> earlier(kIconRecordBytes, 0xAB);
  struct Case {
    const char* name;
    bool library_there;
    mode_t library_mode;
    mode_t directory_mode;
  } cases[] = {
      {"read-only library", true, 0444, 0755},
      {"read-only directory, no library", false, 0, 0555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(mkdir(c.name, 0755), 0);
    std::string shell = std::string(c.name) + "/";
    ASSERT_TRUE(WriteFileBytes(shell + "test.ico", WriteIcon({image})));
    if (c.library_there) {
      ASSERT_TRUE(WriteFileBytes(shell + kLibrary, earlier));
      ASSERT_EQ(chmod((shell + kLibrary).c_str(), c.library_mode), 0);
    }
    ASSERT_EQ(chmod(c.name, c.directory_mode), 0);
    ASSERT_EQ(chmod(".", 0755), 0);
    const char* folder = c.name;
    ChildRun run = FinishPixtakChild(StartPixtakChild("test.ico", "k", [folder] {
      return chdir(folder) == 0 && BecomeAUser();
    }));
    EXPECT_EQ(run.exit_code, 1) << "10 and more: keys left over";
    EXPECT_EQ(run.out, "Cannot open icon library file.");
    std::vector<uint8_t> library = ReadFileBytes(shell + kLibrary);
    EXPECT_EQ(library, c.library_there ? earlier : std::vector<uint8_t>());
    struct stat st;
    EXPECT_EQ(stat((shell + kLibrary).c_str(), &st) == 0, c.library_there);
    ASSERT_EQ(chmod(c.name, 0755), 0);
  }
}

}  // namespace
