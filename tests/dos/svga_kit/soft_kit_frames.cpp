// Writes the software kit's screen after every kit scenario to one file:
// per scenario the 640x480 frame, then the 256 colour registers (red,
// green, blue). The DOS kit's tests compare their screens against it.
#include "platform/soft_screen.h"
#include "tests/dos/svga_kit/kit_scenarios.h"
#include "tests/support/null_display.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: soft_kit_frames OUTPUT\n");
    return 2;
  }
  FILE* out = fopen(argv[1], "wb");
  if (!out) return 1;
  for (int i = 0; i < kKitScenarioCount; ++i) {
    NullDisplayReset();
    RunKitScenario(i);
    SoftScreen* screen = SoftScreenState();
    fwrite(screen->pixels, sizeof screen->pixels, 1, out);
    fwrite(screen->registers, sizeof screen->registers, 1, out);
  }
  return fclose(out) == 0 ? 0 : 1;
}
