// The adapter side of the software kit: detection, the modes and the colour
// registers. The kit models one adapter with 1024 KB of video memory that
// is present whenever the display can be opened, or always once the screen
// is to be shown nowhere (platform/unseen_screen.h).
#include "platform/common/drawing_rules.h"
#include "platform/common/font_8x16.h"
#include "platform/display.h"
#include "platform/graphics_kit.h"
#include "platform/output_screen.h"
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

// The cell where the next character of standard output goes, as the BIOS
// cursor stands after a mode set: the top left.
int g_output_column;
int g_output_row;

void DrawOutputCell(uint8_t character) {
  const int left = g_output_column * kOutputCellWidth;
  const int top = g_output_row * kOutputCellHeight;
  for (int row = 0; row < kOutputCellHeight; ++row) {
    const uint8_t bits = kFont8x16[character][row];
    uint8_t* pixel = &g_screen.pixels[top + row][left];
    for (int x = 0; x < kOutputCellWidth; ++x)
      pixel[x] = (bits & (0x80 >> x)) != 0 ? kOutputInk : kOutputPaper;
  }
}

}  // namespace

SoftScreen* SoftScreenState(void) { return &g_screen; }

int UnseenScreenOffered(void) { return 1; }

void UseUnseenScreen(int use) { g_unseen = use; }

int DetectAdapter(void) { return Present() ? 1 : 0; }

int AdapterAbsenceExplained(void) { return 1; }

int VideoMemoryKB(void) { return Present() ? kModelledMemoryKB : 0; }

int SetMode640x480(void) {
  if (!g_unseen && !DisplayOpen(g_screen)) return 0;
  memset(g_screen.pixels, 0, sizeof g_screen.pixels);
  g_screen.fill_colour = 0;
  g_screen.graphics_mode = 1;
  g_output_column = 0;
  g_output_row = 0;
  return 1;
}

// A carriage return and a line feed move the cell as on the console; a full
// row goes on at the start of the next, and text below the last row is
// dropped rather than scrolled (pixtak writes one message at the top).
void ShowOutputOnScreen(const char* text) {
  if (!g_screen.graphics_mode || !DisplayShowsOutput()) return;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\r') {
      g_output_column = 0;
      continue;
    }
    if (*c == '\n') {
      ++g_output_row;
      continue;
    }
    if (g_output_row >= kScreenHeight / kOutputCellHeight) return;
    DrawOutputCell(static_cast<uint8_t>(*c));
    if (++g_output_column == kOutputColumns) {
      g_output_column = 0;
      ++g_output_row;
    }
  }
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
