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
#include "platform/common/text_rows.h"
#include "platform/dos/vesa/vesa_screen.h"
#include "platform/graphics_kit.h"

#include <cstring>

namespace {

// One screen row as read back for a combining mode.
uint8_t g_row[kScreenWidth];
// One pixel row of a text line: the visible cells' glyph rows in colours.
uint32_t g_text_row[kTextRowWords];
// The glyph patterns of the colours text was last drawn in.
GlyphPatternCache g_glyph_patterns;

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
  if (mode == kModeSet && ScreenActive() && x >= 0 && x < kScreenWidth) {
    if (y1 <= y2) ScreenFillColumn(ScreenAddress(x, y1), colour, (uint32_t)(y2 - y1 + 1));
    return;
  }
  for (long y = y1; y <= y2; ++y) PlotPixel(mode, colour, x, y);
}

}  // namespace

void FillDisplay(uint8_t colour) {
  if (!ScreenActive()) return;
  ScreenFillScreen(colour);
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
  uint32_t rows = (uint32_t)(y2 - y1 + 1);
  if (ScreenActive()) {
    ScreenReadRows(ScreenAddress(x1, y1), out, (uint32_t)width, (uint32_t)width, rows);
  } else {
    memset(out, 0, (size_t)width * rows);
  }
  return 1;
}

void PutBlock(int16_t mode, int16_t x, int16_t y, const uint8_t* block) {
  // A block of one row (height word 0) set on the screen in full, as the
  // composition and its erasing draw them row by row: its header read here
  // and its row moved in one call, without the general path's row clipping.
  if (mode == kModeSet && block[2] == 0 && block[3] == 0 && block[1] < 0x80 && x >= 0 &&
      y >= 0 && y < kScreenHeight) {
    uint32_t count = ((uint32_t)block[0] | ((uint32_t)block[1] << 8)) + 1;
    if ((uint32_t)x + count <= kScreenWidth) {
      ScreenPutRow(x, y, block + kBlockHeaderBytes, count);
      return;
    }
  }
  long width = BlockWidth(block);
  long height = BlockHeight(block);
  if (width <= 0) return;
  const uint8_t* pixels = block + kBlockHeaderBytes;
  // Set in full width: the rows on the screen go as one move of rows, not
  // one clipped span each.
  if (mode == kModeSet && ScreenActive() && x >= 0 && x + width <= kScreenWidth) {
    long first = y < 0 ? -(long)y : 0;
    long end = (long)y + height > kScreenHeight ? kScreenHeight - (long)y : height;
    if (first < end) {
      ScreenWriteRows(ScreenAddress(x, (long)y + first), pixels + first * width,
                      (uint32_t)width, (uint32_t)width, (uint32_t)(end - first));
    }
    return;
  }
  for (long row = 0; row < height; ++row) {
    DrawSpanPixels(mode, x, (long)y + row, pixels + row * width, width);
  }
}

void DrawBox(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
             int16_t y2) {
  DrawBoxOutline(mode, colour, x1, y1, x2, y2, DrawSpanColour, DrawColumn);
}

namespace {

// Text in mode set whose cells all lie across the screen goes straight to
// video memory, glyph row by glyph row, in as few window-sized pieces as
// the rows allow; a row that crosses a window's end goes as a span.
void DrawTextCells(const char* text, long cells, long x, long y, int row_first,
                   int row_end, uint8_t background, const uint32_t patterns[16]) {
  for (int row = row_first; row < row_end;) {
    int drawn = ScreenGlyphRows(ScreenAddress(x, y + row), text, (uint32_t)cells,
                                row, row_end, background, patterns);
    if (drawn == 0) {
      ComposeTextRow(text, 0, cells, row, patterns, g_text_row);
      DrawSpanPixels(kModeSet, x, y + row, (const uint8_t*)g_text_row,
                     cells * kGlyphWidth);
      drawn = 1;
    }
    row += drawn;
  }
}

}  // namespace

void DrawText(int16_t mode, uint8_t foreground, uint8_t background,
              const char* text, int16_t x, int16_t y) {
  // Set with every cell and glyph row on the screen, as every line of the
  // question screen is: straight to the glyph rows (or, for glyphs in the
  // colour of their ground, one fill of rows), without the clipping below.
  if (mode == kModeSet && x >= 0 && y >= 0 && y <= kScreenHeight - kGlyphHeight &&
      ScreenActive()) {
    long cells = TextCellCount(text);
    if (cells == 0) return;
    if (CellsWhollyOnScreen(x, cells)) {
      if (foreground == background) {
        ScreenFillRows(ScreenAddress(x, y), background, (uint32_t)(cells * kGlyphWidth),
                       kGlyphHeight);
      } else {
        DrawTextCells(text, cells, x, y, 0, kGlyphHeight, background,
                      CachedGlyphPatterns(&g_glyph_patterns, foreground, background));
      }
      return;
    }
  }
  long first, end;
  if (mode == kModeNone || !ScreenActive() || !VisibleTextCells(text, x, &first, &end)) {
    return;
  }
  long cells_x = (long)x + first * kGlyphWidth;
  int row_first, row_end;
  if (!VisibleGlyphRows(y, &row_first, &row_end)) return;
  // Glyphs in the colour of their ground are that colour throughout.
  if (foreground == background) {
    long last_x = cells_x + (end - first) * kGlyphWidth - 1;
    for (int row = row_first; row < row_end; ++row)
      DrawSpanColour(mode, background, cells_x, last_x, (long)y + row);
    return;
  }
  const uint32_t* patterns = CachedGlyphPatterns(&g_glyph_patterns, foreground, background);
  if (mode == kModeSet && CellsWhollyOnScreen(cells_x, end - first)) {
    DrawTextCells(text + first, end - first, cells_x, y, row_first, row_end, background,
                  patterns);
    return;
  }
  for (int row = row_first; row < row_end; ++row) {
    ComposeTextRow(text, first, end, row, patterns, g_text_row);
    DrawSpanPixels(mode, cells_x, (long)y + row, (const uint8_t*)g_text_row,
                   (end - first) * kGlyphWidth);
  }
}
