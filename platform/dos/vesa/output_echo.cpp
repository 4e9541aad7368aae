// Standard output on the graphics screen of the chipset modes. The BIOS of
// a VESA adapter draws what DOS writes to the console at its cursor in the
// 640x480 mode as well; the BIOS of the chipsets' own modes (2Eh, 5Fh)
// draws nothing there. On those the kit draws it as the VESA BIOS does,
// from the BIOS's own 8x16 font, so that a failure's message stands at the
// top left on every adapter. Output that DOS sends elsewhere (a file, a
// pipe) is not on the console, and not drawn.
#include "platform/dos/vesa/screen_banks.h"
#include "platform/dos/vesa/vesa_bios.h"
#include "platform/dos/vesa/vesa_screen.h"
#include "platform/graphics_kit.h"
#include "platform/output_screen.h"
#include "platform/text_screen.h"

namespace {

uint32_t g_screen_seen;
int g_column;
int g_row;
uint16_t g_font_segment;
uint16_t g_font_offset;

int BiosDrawsOutput(int kind) {
  return kind == kAdapterVesa || kind == kAdapterVesaTwoWindows;
}

void DrawCell(uint8_t character) {
  uint8_t glyph[kOutputCellHeight];
  WindowRead(g_font_segment, g_font_offset + (uint32_t)character * kOutputCellHeight, glyph,
             kOutputCellHeight);
  uint8_t row_pixels[kOutputCellWidth];
  long left = (long)g_column * kOutputCellWidth;
  long top = (long)g_row * kOutputCellHeight;
  for (int row = 0; row < kOutputCellHeight; ++row) {
    for (int x = 0; x < kOutputCellWidth; ++x)
      row_pixels[x] = (glyph[row] & (0x80 >> x)) != 0 ? kOutputInk : kOutputPaper;
    ScreenWrite(ScreenAddress(left, top + row), row_pixels, kOutputCellWidth);
  }
}

}  // namespace

// The cursor is the BIOS's own after a mode set, the top left, and moves as
// the teletype moves it; below the last row output is dropped, not scrolled.
void ShowOutputOnScreen(const char* text) {
  if (!ScreenActive() || BiosDrawsOutput(ScreenAdapterKind()) || !TextModeLosesOutput())
    return;
  if (g_screen_seen != ScreenModeSets()) {
    g_screen_seen = ScreenModeSets();
    g_column = 0;
    g_row = 0;
    BiosFont8x16(&g_font_segment, &g_font_offset);
  }
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\r') {
      g_column = 0;
      continue;
    }
    if (*c == '\n') {
      ++g_row;
      continue;
    }
    if (g_row >= kScreenHeight / kOutputCellHeight) return;
    DrawCell((uint8_t)*c);
    if (++g_column == kOutputColumns) {
      g_column = 0;
      ++g_row;
    }
  }
}
