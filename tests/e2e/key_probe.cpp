// A small program on the desktop window without the importer: it opens the
// 640x480 screen filled with one colour, then reads the number of
// characters given on its command line and prints the code of each on a
// line of its own, so that a test can type keys into the window and see
// exactly what the console delivers.
//
//   key_probe <count>
//
// Exit code 0 after the last character, 1 without a display.
#include "importer/graphics_kit.h"
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Colour registers 0 and 1; the screen shows 1: red 63, green 0, blue 32.
const uint8_t kProbePalette[6] = {0, 0, 0, 63, 0, 32};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 0;
  if (!DetectAdapter()) return 1;
  SetMode640x480();
  SetPalette(kProbePalette, 1, 1);
  FillDisplay(1);
  for (int i = 0; i < count; ++i) {
    std::printf("%d\n", ConsoleReadChar());
    std::fflush(stdout);
  }
  SetTextMode();
  return 0;
}
