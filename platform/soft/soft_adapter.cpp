// The adapter side of the software kit: detection, the modes and the colour
// registers. The kit models one adapter with 1024 KB of video memory that
// is present whenever the display can be opened, or always once the screen
// is to be shown nowhere (platform/unseen_screen.h).
#include "platform/common/drawing_rules.h"
#include "platform/display.h"
#include "platform/graphics_kit.h"
#include "platform/soft_screen.h"
#include "platform/unseen_screen.h"

#include <cstring>

namespace {

enum { kModelledMemoryKB = 1024 };

// Plain data, zero at start: the frame of a screen never drawn on is black.
SoftScreen g_screen;

// Nonzero once the frame is to be drawn without a display.
int g_unseen;

int Present(void) { return g_unseen || DisplayAvailable(); }

}  // namespace

SoftScreen* SoftScreenState(void) { return &g_screen; }

int UnseenScreenOffered(void) { return 1; }

void UseUnseenScreen(int use) { g_unseen = use; }

int DetectAdapter(void) { return Present() ? 1 : 0; }

int VideoMemoryKB(void) { return Present() ? kModelledMemoryKB : 0; }

int SetMode640x480(void) {
  if (!g_unseen && !DisplayOpen(g_screen)) return 0;
  memset(g_screen.pixels, 0, sizeof g_screen.pixels);
  g_screen.fill_colour = 0;
  g_screen.graphics_mode = 1;
  return 1;
}

void SetTextMode(void) {
  DisplayClose();
  g_screen.graphics_mode = 0;
}

int SetPalette(const uint8_t* rgb, int16_t first, int16_t last) {
  if (!PaletteRangeValid(first, last)) return 0;
  for (int entry = first; entry <= last; ++entry) {
    for (int component = 0; component < 3; ++component) {
      g_screen.registers[entry][component] =
          (uint8_t)(rgb[3 * entry + component] & 0x3F);
    }
  }
  return 1;
}
