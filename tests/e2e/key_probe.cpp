// A small program on the desktop window without the importer: it opens the
// 640x480 screen, then reads the number of characters given on its command
// line and prints the code of each on a line of its own, so that a test can
// type keys into the window and see exactly what the console delivers.
//
// The screen's one colour is written straight into the frame, past the
// kit's drawing operations and their presents: the window shows it only
// because a key wait brings the window up to date.
//
//   key_probe <count>
//
// Exit code 0 after the last character, 1 without a display.
#include "platform/graphics_kit.h"
#include "platform/console.h"
#include "platform/soft_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Colour registers 0 and 1; the screen shows 1: red 63, green 0, blue 32.
const uint8_t kProbePalette[6] = {0, 0, 0, 63, 0, 32};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 0;
  if (!DetectAdapter()) return 1;
  SetMode640x480();
  SetPalette(kProbePalette, 1, 1);
  FillDisplay(0);
  memset(SoftScreenState()->pixels, 1, sizeof SoftScreenState()->pixels);
  for (int i = 0; i < count; ++i) {
    std::printf("%d\n", ConsoleReadChar());
    std::fflush(stdout);
  }
  SetTextMode();
  return 0;
}
