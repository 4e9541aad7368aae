#include "tests/pixtak/import_fixture.h"

#include "platform/graphics_kit.h"
#include "pixtak/pixtak_entry.h"
#include "platform/soft_screen.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

void TempDirTest::SetUp() {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  old_dir_ = cwd;
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/pixtak-test-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  dir_ = name.data();
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  NullDisplayReset();
}

void TempDirTest::TearDown() {
  ASSERT_EQ(chdir(old_dir_.c_str()), 0);
  std::string command = "rm -rf '" + dir_ + "'";
  ASSERT_EQ(system(command.c_str()), 0);
}

int RunPixtak(const std::vector<std::string>& args, const std::string& keys,
              std::string* out, std::function<void()> look) {
  std::vector<std::vector<char>> storage;
  std::vector<char*> argv;
  for (const std::string& a : args) {
    storage.emplace_back(a.begin(), a.end());
    storage.back().push_back('\0');
  }
  for (std::vector<char>& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  ScriptedConsoleLoadBytes(reinterpret_cast<const unsigned char*>(keys.data()),
                           keys.size());
  ScriptedConsoleBeforeEachRead(std::move(look));
  ::testing::internal::CaptureStdout();
  int result = PixtakEntry(static_cast<int>(args.size()), argv.data());
  *out = ::testing::internal::GetCapturedStdout();
  return result;
}

void ClearImage(IconImage* image) {
  memset(image, 0, sizeof *image);
  AttachImageRooms(image, ImageRoomsOfRun());
}

uint8_t ScreenAt(int x, int y) { return SoftScreenState()->pixels[y][x]; }

::testing::AssertionResult TextShownAt(const char* text, int x, int y, uint8_t fg,
                                       uint8_t bg) {
  SoftScreen* screen = SoftScreenState();
  std::unique_ptr<SoftScreen> saved(new SoftScreen(*screen));
  // A fill colour that no text uses, so the cells' own extent counts too.
  FillDisplay(77);
  DrawText(kModeSet, fg, bg, text, static_cast<int16_t>(x), static_cast<int16_t>(y));
  int width = static_cast<int>(strlen(text)) * 8;
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (int row = y; row < y + 14 && result; row++) {
    for (int col = x; col < x + width && col < kScreenWidth; col++) {
      if (screen->pixels[row][col] != saved->pixels[row][col]) {
        result = ::testing::AssertionFailure()
                 << "\"" << text << "\" differs at (" << col << ", " << row << "): shown "
                 << int(saved->pixels[row][col]) << ", expected "
                 << int(screen->pixels[row][col]);
        break;
      }
    }
  }
  *screen = *saved;
  return result;
}
