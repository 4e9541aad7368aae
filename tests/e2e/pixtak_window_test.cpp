// pixtak as a user meets it on a Linux desktop: the real binary in a window
// of a virtual X server, answered by typed keys, its window read back pixel
// by pixel and compared with the frames the software kit computes for the
// same icon and answers (pixtak_reference), and its library, output and
// exit code compared with what the run must leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/font_8x16.h"
#include "platform/sdl/window_icon.h"
#include "tests/e2e/icon_fixture.h"
#include "tests/e2e/x_session.h"

#include <csignal>

namespace {

constexpr double kWaitSeconds = 60;  // generous: the sanitizer build is slow
constexpr int kRecordBytes = 1028;

// The desktop the runs use; the window takes the whole factor 2 on it.
constexpr int kDesktopWidth = 1600;
constexpr int kDesktopHeight = 1200;

// Leaks are checked in the programs under test, apart from what the desktop
// libraries under SDL hold until the process ends.
const std::string kLeakChecks = std::string("LSAN_OPTIONS=suppressions=") + LEAK_SUPPRESSIONS;

struct Key {
  std::string name;        // as xdotool names it
  std::vector<int> chars;  // what the console must deliver for it
};

const Key kLowerY = {"y", {'y'}};
const Key kUpperY = {"shift+y", {'Y'}};
const Key kUpperN = {"shift+n", {'N'}};
const Key kEscape = {"Escape", {27}};
const Key kF1 = {"F1", {0, 59}};
const Key kCtrlC = {"ctrl+c", {3}};
const Key kCtrlBreak = {"ctrl+Pause", {3}};

// What pixtak writes to standard output, as a DOS screen shows it in
// graphics mode and the window does as well: from the top left, cells of
// 8x16, the glyph in colour 15 of the fixed palette on colour 0.
void DrawOutput(const std::string& text, Picture* frame) {
  const uint8_t ink[3] = {0, 255, 255};
  const uint8_t paper[3] = {0, 0, 0};
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = static_cast<int>(i % 80) * 8;
    const int top = static_cast<int>(i / 80) * kFont8x16Height;
    for (int row = 0; row < kFont8x16Height; ++row) {
      const uint8_t bits = kFont8x16[static_cast<uint8_t>(text[i])][row];
      for (int x = 0; x < 8; ++x) {
        const uint8_t* colour = (bits & (0x80 >> x)) != 0 ? ink : paper;
        const size_t at = (static_cast<size_t>(top + row) * 640 + left + x) * 3;
        std::copy(colour, colour + 3, frame->rgb.begin() + static_cast<long>(at));
      }
    }
  }
}

class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup.sh";
    }
    dir_ = MakeTempDirectory();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("files of the failed run kept in %s\n", dir_.c_str());
    } else {
      RemoveTree(dir_);
    }
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

// The frame (of 640x480 pixels, or a whole window's picture) scaled by a
// whole factor, as the window must show it; where it differs, how many
// pixels and the first of them.
::testing::AssertionResult ShowsFrame(const Picture& window, const Picture& frame, int scale) {
  if (window.width != frame.width * scale || window.height != frame.height * scale) {
    return ::testing::AssertionFailure()
           << "window " << window.width << "x" << window.height << ", expected scale " << scale;
  }
  long wrong = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const uint8_t* seen = &window.rgb[(static_cast<size_t>(y) * window.width + x) * 3];
      const uint8_t* want =
          &frame.rgb[(static_cast<size_t>(y / scale) * frame.width + x / scale) * 3];
      if (seen[0] != want[0] || seen[1] != want[1] || seen[2] != want[2]) {
        if (wrong++ == 0) {
          first_x = x;
          first_y = y;
        }
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, the first at (" << first_x
                                       << ", " << first_y << ")";
}

// Reads the window until it shows the frame or the deadline passes; the
// last picture seen stays in *seen.
::testing::AssertionResult WindowComesToShow(const std::string& display,
                                             const std::string& window, const Picture& frame,
                                             int scale, Picture* seen) {
  ::testing::AssertionResult last = ::testing::AssertionFailure() << "window never read";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (CaptureWindow(display, window, seen)) {
      last = ShowsFrame(*seen, frame, scale);
      if (last) return last;
    }
  }
  return last;
}

// How the window goes at a wait after the answers: not at all, closed as
// by the window manager's close button, or destroyed by another program.
enum class Ending { kNone, kClosed, kDestroyed };

// One icon file and what the user does at each of pixtak's key waits.
struct Scenario {
  const char* name;
  std::vector<TestImage> images;
  size_t cut_bytes;          // taken off the end of the file
  std::vector<Key> answers;  // one per wait
  Ending ending;             // what happens at one more wait, if anything
  int exit_code;
  int records;               // records the run leaves in "iconlib.xx"
  const char* output;        // on standard output
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::string AnswerScript(const std::vector<Key>& answers) {
  std::string script;
  for (size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) script += '/';
    for (size_t k = 0; k < answers[i].chars.size(); ++k) {
      if (k > 0) script += ',';
      script += std::to_string(answers[i].chars[k]);
    }
  }
  return script;
}

void SaveScreenshot(const Picture& picture, const std::string& name) {
  const char* keep = std::getenv("MENVOX_E2E_SCREENSHOTS");
  if (keep == nullptr || keep[0] == '\0') return;
  const std::string ppm = std::string(keep) + "/" + name + ".ppm";
  if (WritePpm(ppm, picture)) {
    RunProgram({"convert", ppm, std::string(keep) + "/" + name + ".png"}, {}, "", 60);
  }
}

class PixtakWindow : public DesktopRun, public ::testing::WithParamInterface<Scenario> {};

TEST_P(PixtakWindow, ShowsEveryFrameAndLeavesTheLibrary) {
  const Scenario& scenario = GetParam();
  std::vector<uint8_t> icon = WriteIcon(scenario.images);
  icon.resize(icon.size() - scenario.cut_bytes);
  ASSERT_TRUE(WriteFileBytes(Path("icon.ico"), icon));

  // What the software kit shows and leaves for the same answers.
  const std::string reference_dir = Path("reference");
  const std::string frames_dir = Path("frames");
  for (const std::string& sub : {reference_dir, frames_dir, Path("run")}) {
    ASSERT_TRUE(std::filesystem::create_directory(sub)) << sub;
  }
  const RunResult reference =
      RunProgram({REFERENCE_BINARY, frames_dir, AnswerScript(scenario.answers), Path("icon.ico")},
                 {}, reference_dir, kWaitSeconds);
  ASSERT_TRUE(reference.finished);
  const bool window_ends = scenario.ending != Ending::kNone;
  ASSERT_EQ(reference.exit_code, window_ends ? 3 : scenario.exit_code) << reference.output;
  const size_t waits = scenario.answers.size() + (window_ends ? 1 : 0);

  VirtualDisplay display;
  ASSERT_TRUE(display.Start(kDesktopWidth, kDesktopHeight));
  RunningProgram pixtak;
  ASSERT_TRUE(pixtak.Start({PIXTAK_BINARY, Path("icon.ico")},
                           {"DISPLAY=" + display.name(), "WAYLAND_DISPLAY", kLeakChecks},
                           Path("run"), Path("run-output")));
  const std::string window = FindWindow(display.name(), "PIXTAK", pixtak, kWaitSeconds);
  ASSERT_FALSE(window.empty()) << "no window titled PIXTAK appeared";

  for (size_t wait = 0; wait < waits; ++wait) {
    Picture frame;
    const std::vector<uint8_t> frame_file =
        ReadFileBytes(frames_dir + "/frame-" + std::to_string(wait) + ".ppm");
    ASSERT_TRUE(ParsePpm(std::string(frame_file.begin(), frame_file.end()), &frame));
    // The reference's frames are those of output redirected away from the
    // screen; the window shows the message where it waits after it.
    if (wait + 1 == scenario.answers.size()) DrawOutput(scenario.output, &frame);
    Picture seen;
    ASSERT_TRUE(WindowComesToShow(display.name(), window, frame, 2, &seen))
        << "at wait " << wait;
    SaveScreenshot(seen, std::string(scenario.name) + "-" + std::to_string(wait));
    if (wait < scenario.answers.size()) {
      ASSERT_TRUE(SendKeys(display.name(), window, {scenario.answers[wait].name}));
    } else if (scenario.ending == Ending::kClosed) {
      ASSERT_TRUE(RequestWindowClose(display.name(), window));
    } else {
      ASSERT_TRUE(DestroyWindow(display.name(), window));
    }
  }
  EXPECT_EQ(pixtak.WaitForExit(kWaitSeconds), scenario.exit_code);

  const std::vector<uint8_t> output = ReadFileBytes(Path("run-output"));
  EXPECT_EQ(std::string(output.begin(), output.end()), scenario.output);
  EXPECT_EQ(reference.output, scenario.output);
  const std::vector<uint8_t> library = ReadFileBytes(Path("run/iconlib.xx"));
  EXPECT_EQ(library, ReadFileBytes(reference_dir + "/iconlib.xx"));
  ASSERT_EQ(library.size(), static_cast<size_t>(scenario.records) * kRecordBytes);
  for (int r = 0; r < scenario.records; ++r) {
    const uint8_t* record = &library[static_cast<size_t>(r) * kRecordBytes];
    EXPECT_EQ(std::vector<uint8_t>(record, record + 4), (std::vector<uint8_t>{31, 0, 31, 0}))
        << "record " << r;
  }
}

std::vector<Scenario> Scenarios() {
  const TestImage face = FaceImage();
  const TestImage small = PatternImage(16, 16, 8, 1);
  const TestImage large = PatternImage(48, 48, 4, 2);
  const TestImage mono = PatternImage(32, 32, 1, 3);
  return {
      // Lower and upper case answer alike; the 16x16 and 48x48 images are
      // shown scaled while their lines give the stored sizes.
      {"YesNoYes", {face, small, large}, 0, {kLowerY, kUpperN, kUpperY}, Ending::kNone, 0, 2,
       ""},
      // F1 is two characters: the first question takes 0, the second finds
      // 59 waiting and declines without showing a wait, the third is asked.
      {"FunctionKeyAnswersTwoQuestions", {face, small, mono}, 0, {kF1, kLowerY}, Ending::kNone, 0, 1,
       ""},
      // The second image is cut short: its message, "Press any key..." and
      // one more wait.
      {"ReadFailureWaitsForAKey", {mono, large}, 5, {kUpperY, kEscape}, Ending::kNone, 1, 1,
       "Cannot read and-table."},
      // Ctrl+C and Ctrl+Break at a question end the run without its
      // record and without "Press any key...".
      {"CtrlCEndsTheRun", {face, small}, 0, {kLowerY, kCtrlC}, Ending::kNone, 1, 1, ""},
      {"CtrlBreakEndsTheRun", {face, small}, 0, {kCtrlBreak}, Ending::kNone, 1, 0, ""},
      // Closing the window at the second question ends the run at once
      // without the record of the image on screen.
      {"ClosingTheWindowEndsTheRun", {face, small}, 0, {kLowerY}, Ending::kClosed, 1, 1, ""},
      // So does another program that destroys the window.
      {"DestroyingTheWindowEndsTheRun", {face, small}, 0, {kLowerY}, Ending::kDestroyed, 1, 1,
       ""},
  };
}

// On the same icons, --yes appends exactly the records of the software
// kit's run answered Y at every question, which the test above holds to
// the window's; its exit code is that run's, and one line per image.
TEST_P(PixtakWindow, YesAppendsTheRecordsOfTheRunAnsweredYEverywhere) {
  const Scenario& scenario = GetParam();
  std::vector<uint8_t> icon = WriteIcon(scenario.images);
  icon.resize(icon.size() - scenario.cut_bytes);
  ASSERT_TRUE(WriteFileBytes(Path("icon.ico"), icon));
  for (const std::string& sub : {Path("reference"), Path("frames"), Path("yes")}) {
    ASSERT_TRUE(std::filesystem::create_directory(sub)) << sub;
  }
  // A Y for every image, and a key for the wait after a failure.
  std::vector<Key> answers(scenario.images.size(), kUpperY);
  answers.push_back(kEscape);
  const RunResult reference =
      RunProgram({REFERENCE_BINARY, Path("frames"), AnswerScript(answers), Path("icon.ico")}, {},
                 Path("reference"), kWaitSeconds);
  ASSERT_TRUE(reference.finished);
  const RunResult yes = RunProgram({PIXTAK_BINARY, "--yes", Path("icon.ico")},
                                   {"DISPLAY", "WAYLAND_DISPLAY", kLeakChecks}, Path("yes"),
                                   kWaitSeconds);
  ASSERT_TRUE(yes.finished);
  EXPECT_EQ(yes.exit_code, reference.exit_code);
  const std::vector<uint8_t> library = ReadFileBytes(Path("yes/iconlib.xx"));
  EXPECT_EQ(library, ReadFileBytes(Path("reference/iconlib.xx")));
  EXPECT_FALSE(library.empty());
  const size_t records = library.size() / kRecordBytes;
  EXPECT_EQ(std::count(yes.output.begin(), yes.output.end(), '\n'),
            static_cast<long>(records + (reference.exit_code == 0 ? 0 : 1)))
      << yes.output;
  if (reference.exit_code != 0) {
    EXPECT_NE(yes.output.find(reference.output + "\n"), std::string::npos) << yes.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, PixtakWindow, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

// Keys that were typed while pixtak was busy (here: stopped) answer only
// the question that was on screen when they came: the rest are dropped
// before the next question, which waits for a key of its own.
TEST_F(DesktopRun, KeysTypedAheadAnswerOnlyTheQuestionOnScreen) {
  ASSERT_TRUE(WriteFileBytes(Path("icon.ico"),
                             WriteIcon({FaceImage(), PatternImage(16, 16, 8, 1)})));
  ASSERT_TRUE(std::filesystem::create_directory(Path("frames")));
  const RunResult reference =
      RunProgram({REFERENCE_BINARY, Path("frames"), "121/110", Path("icon.ico")}, {},
                 dir_, kWaitSeconds);
  ASSERT_TRUE(reference.finished);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start(kDesktopWidth, kDesktopHeight));
  RunningProgram pixtak;
  ASSERT_TRUE(std::filesystem::create_directory(Path("run")));
  ASSERT_TRUE(pixtak.Start({PIXTAK_BINARY, Path("icon.ico")},
                           {"DISPLAY=" + display.name(), "WAYLAND_DISPLAY", kLeakChecks},
                           Path("run"), Path("run-output")));
  const std::string window = FindWindow(display.name(), "PIXTAK", pixtak, kWaitSeconds);
  ASSERT_FALSE(window.empty());
  for (int wait = 0; wait < 2; ++wait) {
    Picture frame;
    const std::vector<uint8_t> file =
        ReadFileBytes(Path("frames/frame-") + std::to_string(wait) + ".ppm");
    ASSERT_TRUE(ParsePpm(std::string(file.begin(), file.end()), &frame));
    Picture seen;
    ASSERT_TRUE(WindowComesToShow(display.name(), window, frame, 2, &seen)) << "wait " << wait;
    if (wait == 0) {
      ASSERT_TRUE(pixtak.Signal(SIGSTOP));
      ASSERT_TRUE(SendKeys(display.name(), window, {"y", "y", "y"}));
      ASSERT_TRUE(pixtak.Signal(SIGCONT));
    } else {
      ASSERT_TRUE(SendKeys(display.name(), window, {"n"}));
    }
  }
  EXPECT_EQ(pixtak.WaitForExit(kWaitSeconds), 0);
  EXPECT_EQ(ReadFileBytes(Path("run/iconlib.xx")).size(), 1028u);
}

// Without a desktop to show the window on, pixtak finds no adapter: exit
// code 1, nothing on standard output, no library, and one line on standard
// error that says why.
TEST_F(DesktopRun, WithoutADesktopPixtakEndsWithExitCode1AndNoOutput) {
  struct Case {
    const char* what;
    bool server;  // a virtual X server runs and DISPLAY names it
    EnvChanges env;
    const char* why;  // how standard error begins; one line in all
  };
  ASSERT_TRUE(WriteFileBytes(Path("icon.ico"), WriteIcon({FaceImage()})));
  VirtualDisplay display;
  ASSERT_TRUE(display.Start(1024, 768));
  for (const Case& c : {
           Case{"neither DISPLAY nor WAYLAND_DISPLAY", false, {"DISPLAY", "WAYLAND_DISPLAY"},
                "pixtak: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
           Case{"DISPLAY names no server", false, {"DISPLAY=:65000", "WAYLAND_DISPLAY"},
                "pixtak: cannot open display :65000: "},
           Case{"SDL told to use no desktop driver", true, {"SDL_VIDEODRIVER=dummy"},
                "pixtak: no window on SDL's video driver dummy\n"},
       }) {
    SCOPED_TRACE(c.what);
    EnvChanges env = c.env;
    env.push_back(kLeakChecks);
    if (c.server) env.insert(env.begin(), "DISPLAY=" + display.name());
    const RunResult run = RunProgram({"sh", "-c", "exec \"$0\" icon.ico 2>errors", PIXTAK_BINARY},
                                     env, dir_, kWaitSeconds);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(ReadFileBytes(Path("iconlib.xx")).empty());
    const std::vector<uint8_t> bytes = ReadFileBytes(Path("errors"));
    const std::string errors(bytes.begin(), bytes.end());
    EXPECT_EQ(errors.rfind(c.why, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.back(), '\n');
  }
}

// On a terminal the failure's message ends with a line end, so that the
// shell's prompt starts on a line of its own (the terminal turns it into
// CR LF); into a file or a pipe it goes as ever, without one (the
// scenarios above).
TEST_F(DesktopRun, FailureMessageOnATerminalEndsItsLine) {
  ASSERT_TRUE(OnPath("script")) << "script (util-linux) is missing";
  ASSERT_TRUE(WriteFileBytes(Path("icon.ico"), {0, 0, 1, 0, 1, 0}));
  VirtualDisplay display;
  ASSERT_TRUE(display.Start(kDesktopWidth, kDesktopHeight));
  RunningProgram pixtak;
  const std::string command = std::string("exec '") + PIXTAK_BINARY + "' icon.ico";
  ASSERT_TRUE(pixtak.Start({"script", "-qefc", command, "/dev/null"},
                           {"DISPLAY=" + display.name(), kLeakChecks}, dir_, Path("terminal")));
  const std::string window = FindWindow(display.name(), "PIXTAK", pixtak, kWaitSeconds);
  ASSERT_FALSE(window.empty());
  // pixtak drops the keys typed before its wait at "Press any key...", and
  // this test does not look for that screen: the key goes again each half
  // second until pixtak ends (a send to a window already gone may fail).
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kWaitSeconds));
  while (pixtak.Running() && std::chrono::steady_clock::now() < deadline) {
    if (!SendKeys(display.name(), window, {"Escape"})) break;
    for (int i = 0; i < 10 && pixtak.Running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_EQ(pixtak.WaitForExit(kWaitSeconds), 1);
  const std::vector<uint8_t> output = ReadFileBytes(Path("terminal"));
  EXPECT_EQ(std::string(output.begin(), output.end()), "Cannot read icon entry.\r\n");
}

// Every key the console translates, typed in one go: each gives exactly its
// characters, in order, one per read.
TEST_F(DesktopRun, KeysArriveAsTheDosKeyboardGivesThem) {
  const std::vector<Key> keys = {
      {"y", {'y'}},          {"shift+y", {'Y'}},   {"7", {'7'}},
      {"shift+slash", {'?'}}, {"space", {' '}},     {"Shift_L", {}},
      {"Return", {13}},      {"KP_Enter", {13}},   {"Escape", {27}},
      {"BackSpace", {8}},    {"Tab", {9}},         {"F1", {0, 59}},
      {"F10", {0, 68}},      {"F11", {0, 133}},    {"F12", {0, 134}},
      {"Up", {0, 72}},       {"Down", {0, 80}},    {"Left", {0, 75}},
      {"Right", {0, 77}},    {"Home", {0, 71}},    {"End", {0, 79}},
      {"Prior", {0, 73}},    {"Next", {0, 81}},    {"Insert", {0, 82}},
      {"Delete", {0, 83}},   {"Caps_Lock", {}},    {"y", {'Y'}},
      {"Caps_Lock", {}},     {"n", {'n'}},
  };
  std::vector<std::string> names;
  std::string expected;
  int count = 0;
  for (const Key& key : keys) {
    names.push_back(key.name);
    for (int c : key.chars) {
      expected += std::to_string(c) + "\n";
      ++count;
    }
  }
  VirtualDisplay display;
  ASSERT_TRUE(display.Start(kDesktopWidth, kDesktopHeight));
  RunningProgram probe;
  ASSERT_TRUE(probe.Start({KEY_PROBE_BINARY, std::to_string(count)},
                          {"DISPLAY=" + display.name(), kLeakChecks}, dir_, Path("codes")));
  const std::string window = FindWindow(display.name(), "PIXTAK", probe, kWaitSeconds);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(SendKeys(display.name(), window, names));
  EXPECT_EQ(probe.WaitForExit(kWaitSeconds), 0);
  const std::vector<uint8_t> codes = ReadFileBytes(Path("codes"));
  EXPECT_EQ(std::string(codes.begin(), codes.end()), expected);
}

// The window takes the largest whole factor that the desktop has room for,
// title bar included, shows each six-bit register level v as the eight-bit
// level (v << 2) | (v >> 4), and is brought up to date when the program
// waits for a key (the probe's colour was never presented).
TEST_F(DesktopRun, WindowScalesByTheWholeFactorTheDesktopHasRoomFor) {
  struct Case {
    int width, height, scale;
  };
  Picture colour;
  colour.width = 640;
  colour.height = 480;
  for (int i = 0; i < 640 * 480; ++i) colour.rgb.insert(colour.rgb.end(), {255, 0, 130});
  for (const Case& c : {Case{1024, 768, 1}, Case{1920, 960, 1}, Case{1920, 1080, 2},
                        Case{2000, 1600, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(c.width, c.height));
    RunningProgram probe;
    ASSERT_TRUE(probe.Start({KEY_PROBE_BINARY, "1"}, {"DISPLAY=" + display.name(), kLeakChecks},
                            dir_, Path("codes")));
    const std::string window = FindWindow(display.name(), "PIXTAK", probe, kWaitSeconds);
    ASSERT_FALSE(window.empty());
    Picture seen;
    EXPECT_TRUE(WindowComesToShow(display.name(), window, colour, c.scale, &seen));
    ASSERT_TRUE(SendKeys(display.name(), window, {"q"}));
    EXPECT_EQ(probe.WaitForExit(kWaitSeconds), 0);
  }
}

// The frame centred at (left, top) in a window of width x height, each
// pixel a square of scale, the rest in the colour of the frame's corner
// (the background pixtak fills its screen with).
Picture FramedIn(const Picture& frame, int width, int height, int scale, int left, int top) {
  Picture framed;
  framed.width = width;
  framed.height = height;
  const uint8_t* corner = &frame.rgb[0];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int fx = (x - left) / scale, fy = (y - top) / scale;
      const bool inside = x >= left && y >= top && fx < frame.width && fy < frame.height;
      const uint8_t* rgb =
          inside ? &frame.rgb[(static_cast<size_t>(fy) * frame.width + fx) * 3] : corner;
      framed.rgb.insert(framed.rgb.end(), rgb, rgb + 3);
    }
  }
  return framed;
}

// xprop's account of a property of the window; more arguments before the
// property choose how it is shown.
std::string WindowProperty(const std::string& display, const std::string& window,
                           std::vector<std::string> argv) {
  argv.insert(argv.begin(), {"xprop", "-id", window});
  const RunResult run = RunProgram(argv, {"DISPLAY=" + display}, "", kWaitSeconds);
  return run.exit_code == 0 ? run.output : "";
}

// The window can be resized down to the frame's own size, starts at the
// factor the desktop has room for, shows the frame by the largest whole
// factor that fits whatever size the user gives it, centred on the
// background, and carries the demo's icon as its icon.
TEST_F(DesktopRun, ResizedWindowKeepsWholeSquarePixelsCentredAndHasTheIcon) {
  for (const char* tool : {"xprop", "xwininfo"}) {
    ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup.sh";
  }
  ASSERT_TRUE(WriteFileBytes(Path("icon.ico"), WriteIcon({FaceImage()})));
  ASSERT_TRUE(std::filesystem::create_directory(Path("frames")));
  const RunResult reference = RunProgram({REFERENCE_BINARY, Path("frames"), "110", "icon.ico"},
                                         {}, dir_, kWaitSeconds);
  ASSERT_EQ(reference.exit_code, 0);
  const std::vector<uint8_t> frame_file = ReadFileBytes(Path("frames/frame-0.ppm"));
  Picture frame;
  ASSERT_TRUE(ParsePpm(std::string(frame_file.begin(), frame_file.end()), &frame));

  VirtualDisplay display;
  ASSERT_TRUE(display.Start(2000, 1600));
  RunningProgram pixtak;
  ASSERT_TRUE(pixtak.Start({PIXTAK_BINARY, "icon.ico"}, {"DISPLAY=" + display.name(), kLeakChecks},
                           dir_, Path("output")));
  const std::string window = FindWindow(display.name(), "PIXTAK", pixtak, kWaitSeconds);
  ASSERT_FALSE(window.empty());

  const std::string hints = WindowProperty(display.name(), window, {"WM_NORMAL_HINTS"});
  EXPECT_NE(hints.find("minimum size: 640 by 480"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("maximum size"), std::string::npos) << hints;

  // _NET_WM_ICON: width, height, then one ARGB word per pixel.
  std::string icon = WindowProperty(display.name(), window, {"-notype", "-f", "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON"});
  std::vector<unsigned long> words;
  for (char& c : icon) {
    if (c < '0' || c > '9') c = ' ';
  }
  std::istringstream numbers(icon);
  for (unsigned long word; numbers >> word;) words.push_back(word);
  ASSERT_EQ(words.size(), 2u + kWindowIconSide * kWindowIconSide);
  EXPECT_EQ(words[0], static_cast<unsigned long>(kWindowIconSide));
  EXPECT_EQ(words[1], static_cast<unsigned long>(kWindowIconSide));
  int differing = 0;
  for (int i = 0; i < kWindowIconSide * kWindowIconSide; ++i) {
    const uint8_t* p = &kWindowIconRgba[i * 4];
    const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) |
                               (static_cast<unsigned long>(p[0]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[2];
    if (words[2 + i] != argb) ++differing;
  }
  EXPECT_EQ(differing, 0);

  struct Case {
    int width, height, scale, left, top;
  };
  Picture seen;
  // The start: 3 on a desktop of 2000x1600 with a title bar's room.
  EXPECT_TRUE(WindowComesToShow(display.name(), window, FramedIn(frame, 1920, 1440, 3, 0, 0),
                                1, &seen));
  for (const Case& c : {Case{1500, 1100, 2, 110, 70}, Case{1000, 900, 1, 180, 210},
                        Case{1950, 1500, 3, 15, 30}, Case{1280, 960, 2, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_EQ(RunProgram({"xdotool", "windowsize", window, std::to_string(c.width),
                          std::to_string(c.height)},
                         {"DISPLAY=" + display.name()}, "", kWaitSeconds)
                  .exit_code,
              0);
    EXPECT_TRUE(WindowComesToShow(display.name(), window,
                                  FramedIn(frame, c.width, c.height, c.scale, c.left, c.top), 1,
                                  &seen));
  }
  ASSERT_TRUE(SendKeys(display.name(), window, {"n"}));
  EXPECT_EQ(pixtak.WaitForExit(kWaitSeconds), 0);
  EXPECT_TRUE(ReadFileBytes(Path("iconlib.xx")).empty());
}

}  // namespace
