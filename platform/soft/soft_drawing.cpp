// The drawing operations of the software kit, on the frame of SoftScreen.
// Every pixel goes through PlotPixel, which clips to the screen (the clip
// area is always the whole screen) and combines by the drawing mode. The
// kit only draws; the display shows the frame when the program waits for a
// key.
#include "platform/common/drawing_rules.h"
#include "platform/common/font_8x14.h"
#include "platform/common/image_block.h"
#include "platform/graphics_kit.h"
#include "platform/soft_screen.h"

#include <cstring>

namespace {

int OnScreen(long x, long y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void PlotPixel(int16_t mode, uint8_t colour, long x, long y) {
  if (mode == kModeNone || !OnScreen(x, y)) return;
  uint8_t* pixel = &SoftScreenState()->pixels[y][x];
  *pixel = CombinePixel(mode, *pixel, colour);
}

void DrawRow(int16_t mode, uint8_t colour, long x1, long x2, long y) {
  for (long x = x1; x <= x2; ++x) PlotPixel(mode, colour, x, y);
}

void DrawColumn(int16_t mode, uint8_t colour, long x, long y1, long y2) {
  for (long y = y1; y <= y2; ++y) PlotPixel(mode, colour, x, y);
}

void DrawGlyph(int16_t mode, uint8_t foreground, uint8_t background,
               unsigned char character, long x, long y) {
  const uint8_t* rows = kFont8x14[character];
  for (long row = 0; row < kGlyphHeight; ++row) {
    for (long column = 0; column < kGlyphWidth; ++column) {
      int lit = (rows[row] >> (7 - column)) & 1;
      PlotPixel(mode, lit ? foreground : background, x + column, y + row);
    }
  }
}

}  // namespace

void FillDisplay(uint8_t colour) {
  memset(SoftScreenState()->pixels, colour, sizeof SoftScreenState()->pixels);
}

void DrawPoint(int16_t mode, uint8_t colour, int16_t x, int16_t y) {
  PlotPixel(mode, colour, x, y);
}

int GetBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* block) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2) || x1 > x2 || y1 > y2) {
    WriteBlockSize(block, 1, 1);
    return 0;
  }
  WriteBlockSize(block, (int16_t)(x2 - x1 + 1), (int16_t)(y2 - y1 + 1));
  uint8_t* out = block + kBlockHeaderBytes;
  long width = (long)x2 - x1 + 1;
  for (long y = y1; y <= y2; ++y) {
    memcpy(out, &SoftScreenState()->pixels[y][x1], (size_t)width);
    out += width;
  }
  return 1;
}

void PutBlock(int16_t mode, int16_t x, int16_t y, const uint8_t* block) {
  long width = BlockWidth(block);
  long height = BlockHeight(block);
  const uint8_t* pixels = block + kBlockHeaderBytes;
  // Only the rows and columns that land on the screen are visited.
  long first_row = y < 0 ? -(long)y : 0;
  long first_column = x < 0 ? -(long)x : 0;
  long row_end = kScreenHeight - (long)y;
  long column_end = kScreenWidth - (long)x;
  if (row_end > height) row_end = height;
  if (column_end > width) column_end = width;
  for (long row = first_row; row < row_end; ++row) {
    const uint8_t* pixel = pixels + row * width;
    for (long column = first_column; column < column_end; ++column) {
      PlotPixel(mode, pixel[column], (long)x + column, (long)y + row);
    }
  }
}

void DrawBox(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
             int16_t y2) {
  DrawBoxOutline(mode, colour, x1, y1, x2, y2, DrawRow, DrawColumn);
}

void DrawText(int16_t mode, uint8_t foreground, uint8_t background,
              const char* text, int16_t x, int16_t y) {
  long length = TextCellCount(text);
  for (long i = 0; i < length; ++i) {
    DrawGlyph(mode, foreground, background, (unsigned char)text[i],
              (long)x + i * kGlyphWidth, y);
  }
}
