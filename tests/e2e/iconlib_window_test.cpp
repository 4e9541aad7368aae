// iconlib show on a Linux desktop: the real binary in a window of a
// virtual X server, paged by typed keys, its window read back pixel by
// pixel and compared with the frames the software kit computes for the
// same library and keys (iconlib_reference).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"
#include "tests/pixtak/icon_writer.h"

namespace {

constexpr double kWaitSeconds = 60;

// Record n of the library: pixels that differ by record, a band of
// background.
std::vector<uint8_t> Library(int records) {
  std::vector<uint8_t> bytes;
  for (int n = 1; n <= records; n++) {
    bytes.insert(bytes.end(), {31, 0, 31, 0});
    for (int i = 0; i < 1024; i++)
      bytes.push_back(i % 32 < n % 7 ? 255 : static_cast<uint8_t>((n * 37 + i * (n % 5 + 1)) % 64));
  }
  return bytes;
}

bool ShowsFrame(const Picture& window, const Picture& frame, int scale) {
  if (window.width != 640 * scale || window.height != 480 * scale) return false;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const uint8_t* seen = &window.rgb[(static_cast<size_t>(y) * window.width + x) * 3];
      const uint8_t* want = &frame.rgb[(static_cast<size_t>(y / scale) * 640 + x / scale) * 3];
      if (seen[0] != want[0] || seen[1] != want[1] || seen[2] != want[2]) return false;
    }
  }
  return true;
}

bool WindowComesToShow(const std::string& display, const std::string& window,
                       const Picture& frame, int scale) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    Picture seen;
    if (CaptureWindow(display, window, &seen) && ShowsFrame(seen, frame, scale)) return true;
  }
  return false;
}

TEST(IconlibWindow, ShowsEveryPageTheKeysAskFor) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup.sh";
  }
  const std::string dir = MakeTempDirectory();
  ASSERT_FALSE(dir.empty());
  const std::string frames = dir + "/frames";
  ASSERT_TRUE(std::filesystem::create_directory(frames));
  ASSERT_TRUE(WriteFileBytes(dir + "/ICONLIB.XX", Library(300)));

  // PgDn, PgDn, PgUp, Esc: pages 1, 2, 3, 2.
  const std::vector<std::string> key_names = {"Next", "Next", "Prior", "Escape"};
  const RunResult reference =
      RunProgram({REFERENCE_BINARY, frames, "0,81/0,81/0,73/27", "show"}, {}, dir, kWaitSeconds);
  ASSERT_TRUE(reference.finished);
  ASSERT_EQ(reference.exit_code, 0) << reference.output;

  VirtualDisplay display;
  ASSERT_TRUE(display.Start(1600, 1200));
  RunningProgram iconlib;
  ASSERT_TRUE(iconlib.Start({ICONLIB_BINARY, "show"},
                            {"DISPLAY=" + display.name(), "WAYLAND_DISPLAY",
                             std::string("LSAN_OPTIONS=suppressions=") + LEAK_SUPPRESSIONS},
                            dir, dir + "/output"));
  const std::string window = FindWindow(display.name(), "PIXTAK", iconlib, kWaitSeconds);
  ASSERT_FALSE(window.empty()) << "no window appeared";
  for (size_t wait = 0; wait < key_names.size(); ++wait) {
    Picture frame;
    std::vector<uint8_t> file = ReadFileBytes(frames + "/frame-" + std::to_string(wait) + ".ppm");
    ASSERT_TRUE(ParsePpm(std::string(file.begin(), file.end()), &frame));
    ASSERT_TRUE(WindowComesToShow(display.name(), window, frame, 2)) << "at wait " << wait;
    ASSERT_TRUE(SendKeys(display.name(), window, {key_names[wait]}));
  }
  EXPECT_EQ(iconlib.WaitForExit(kWaitSeconds), 0);
  EXPECT_EQ(ReadFileBytes(dir + "/output"), std::vector<uint8_t>());
  EXPECT_EQ(ReadFileBytes(dir + "/ICONLIB.XX"), Library(300));
  if (!HasFailure()) RemoveTree(dir);
}

}  // namespace
