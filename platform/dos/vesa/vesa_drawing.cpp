// The drawing operations of the DOS graphics kit, pixel for pixel those of
// the software kit: the same modes, the same clipping to the whole screen,
// each box pixel drawn once, text in 8x14 cells from the shared glyph
// table. What differs is the route to the pixels: every shape is cut into
// horizontal spans, clipped once per span, and a span goes to video memory
// in one string move (mode set) or is read, combined in a row buffer and
// written back (the other modes). Only DrawPoint and the sides of a box
// touch single pixels.
#include "platform/common/drawing_rules.h"
#include "platform/common/font_8x14.h"
#include "platform/common/image_block.h"
#include "platform/dos/vesa/vesa_screen.h"
#include "platform/graphics_kit.h"

#include <cstring>

namespace {

// One screen row as read back for a combining mode.
uint8_t g_row[kScreenWidth];
// One pixel row of a text line: the visible cells' glyph rows in colours.
uint8_t g_text_row[kTextLimit * kGlyphWidth];

int RowOnScreen(long y) { return y >= 0 && y < kScreenHeight; }

// Pixels x1..x2 of row y in one colour.
void DrawSpanColour(int16_t mode, uint8_t colour, long x1, long x2, long y) {
  if (mode == kModeNone || !ScreenActive() || !RowOnScreen(y)) return;
  if (x1 < 0) x1 = 0;
  if (x2 >= kScreenWidth) x2 = kScreenWidth - 1;
  if (x1 > x2) return;
  uint32_t address = ScreenAddress(x1, y);
  uint32_t count = (uint32_t)(x2 - x1 + 1);
  if (mode == kModeSet) {
    ScreenFill(address, colour, count);
    return;
  }
  ScreenRead(address, g_row, count);
  for (uint32_t i = 0; i < count; ++i) g_row[i] = CombinePixel(mode, g_row[i], colour);
  ScreenWrite(address, g_row, count);
}

// pixels[i] to (x + i, y) for i below count, clipped.
void DrawSpanPixels(int16_t mode, long x, long y, const uint8_t* pixels,
                    long count) {
  if (mode == kModeNone || !ScreenActive() || !RowOnScreen(y)) return;
  long first = x < 0 ? -x : 0;
  long end = count;
  if (x + end > kScreenWidth) end = kScreenWidth - x;
  if (first >= end) return;
  uint32_t address = ScreenAddress(x + first, y);
  uint32_t visible = (uint32_t)(end - first);
  const uint8_t* source = pixels + first;
  if (mode == kModeSet) {
    ScreenWrite(address, source, visible);
    return;
  }
  ScreenRead(address, g_row, visible);
  for (uint32_t i = 0; i < visible; ++i) {
    g_row[i] = CombinePixel(mode, g_row[i], source[i]);
  }
  ScreenWrite(address, g_row, visible);
}

void PlotPixel(int16_t mode, uint8_t colour, long x, long y) {
  if (mode == kModeNone || !ScreenActive()) return;
  if (x < 0 || x >= kScreenWidth || !RowOnScreen(y)) return;
  uint32_t address = ScreenAddress(x, y);
  if (mode == kModeSet) {
    ScreenPoke(address, colour);
  } else {
    ScreenPoke(address, CombinePixel(mode, ScreenPeek(address), colour));
  }
}

void DrawColumn(int16_t mode, uint8_t colour, long x, long y1, long y2) {
  if (y1 < 0) y1 = 0;
  if (y2 >= kScreenHeight) y2 = kScreenHeight - 1;
  for (long y = y1; y <= y2; ++y) PlotPixel(mode, colour, x, y);
}

// Row `row` of the cells of text[first..end) into g_text_row, eight
// pixels per cell: a glyph bit in the foreground, else the background.
// Each half of a glyph row picks one of 16 ready four-pixel patterns.
void ComposeTextRow(const char* text, long first, long end, long row,
                    const uint8_t patterns[16][4]) {
  uint8_t* out = g_text_row;
  for (long i = first; i < end; ++i) {
    uint8_t bits = kFont8x14[(unsigned char)text[i]][row];
    const uint8_t* left = patterns[bits >> 4];
    const uint8_t* right = patterns[bits & 0x0F];
    out[0] = left[0];
    out[1] = left[1];
    out[2] = left[2];
    out[3] = left[3];
    out[4] = right[0];
    out[5] = right[1];
    out[6] = right[2];
    out[7] = right[3];
    out += kGlyphWidth;
  }
}

}  // namespace

void FillDisplay(uint8_t colour) {
  if (!ScreenActive()) return;
  for (long y = 0; y < kScreenHeight; ++y) {
    ScreenFill(ScreenAddress(0, y), colour, kScreenWidth);
  }
}

void DrawPoint(int16_t mode, uint8_t colour, int16_t x, int16_t y) {
  PlotPixel(mode, colour, x, y);
}

int GetBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* block) {
  if (x1 < 0 || x2 >= kScreenWidth || y1 < 0 || y2 >= kScreenHeight ||
      x1 > x2 || y1 > y2) {
    WriteBlockSize(block, 1, 1);
    return 0;
  }
  long width = (long)x2 - x1 + 1;
  WriteBlockSize(block, (int16_t)width, (int16_t)(y2 - y1 + 1));
  uint8_t* out = block + kBlockHeaderBytes;
  for (long y = y1; y <= y2; ++y) {
    if (ScreenActive()) {
      ScreenRead(ScreenAddress(x1, y), out, (uint32_t)width);
    } else {
      memset(out, 0, (size_t)width);
    }
    out += width;
  }
  return 1;
}

void PutBlock(int16_t mode, int16_t x, int16_t y, const uint8_t* block) {
  long width = BlockWidth(block);
  long height = BlockHeight(block);
  if (width <= 0) return;
  const uint8_t* pixels = block + kBlockHeaderBytes;
  for (long row = 0; row < height; ++row) {
    DrawSpanPixels(mode, x, (long)y + row, pixels + row * width, width);
  }
}

void DrawBox(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
             int16_t y2) {
  DrawBoxOutline(mode, colour, x1, y1, x2, y2, DrawSpanColour, DrawColumn);
}

void DrawText(int16_t mode, uint8_t foreground, uint8_t background,
              const char* text, int16_t x, int16_t y) {
  long length = TextCellCount(text);
  if (length == 0 || mode == kModeNone) return;
  // Only the cells that reach the screen are composed.
  long first = x < 0 ? (-(long)x) / kGlyphWidth : 0;
  long end = length;
  long room = ((long)kScreenWidth - x + kGlyphWidth - 1) / kGlyphWidth;
  if (end > room) end = room;
  if (first >= end) return;
  uint8_t patterns[16][4];
  for (int n = 0; n < 16; ++n) {
    for (int bit = 0; bit < 4; ++bit) {
      patterns[n][bit] = (n & (8 >> bit)) ? foreground : background;
    }
  }
  long cells_x = (long)x + first * kGlyphWidth;
  for (long row = 0; row < kGlyphHeight; ++row) {
    if (!RowOnScreen((long)y + row)) continue;
    ComposeTextRow(text, first, end, row, patterns);
    DrawSpanPixels(mode, cells_x, (long)y + row, g_text_row,
                   (end - first) * kGlyphWidth);
  }
}
