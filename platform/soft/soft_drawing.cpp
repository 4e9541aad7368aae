// The drawing operations of the software kit, on the frame of SoftScreen.
// Everything is clipped to the screen (the clip area is always the whole
// screen) and combined by the drawing mode: single pixels by PlotPixel,
// rows of pixels (blocks, text) by DrawSpanPixels, which copies a row
// drawn in mode set as it stands. The kit only draws; the display shows
// the frame when the program waits for a key.
#include "platform/common/drawing_rules.h"
#include "platform/common/font_8x14.h"
#include "platform/common/image_block.h"
#include "platform/common/text_rows.h"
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

// pixels[i] to (x + i, y) for i below count, clipped.
void DrawSpanPixels(int16_t mode, long x, long y, const uint8_t* pixels, long count) {
  if (mode == kModeNone || y < 0 || y >= kScreenHeight) return;
  long first = x < 0 ? -x : 0;
  long end = count;
  if (x + end > kScreenWidth) end = kScreenWidth - x;
  if (first >= end) return;
  uint8_t* out = &SoftScreenState()->pixels[y][x + first];
  const uint8_t* source = pixels + first;
  long visible = end - first;
  if (mode == kModeSet) {
    memcpy(out, source, (size_t)visible);
    return;
  }
  for (long i = 0; i < visible; ++i) out[i] = CombinePixel(mode, out[i], source[i]);
}

// One pixel row of a text line: the visible cells' glyph rows in colours.
uint32_t g_text_row[kTextRowWords];

// The eight pixels of each of the 256 glyph rows in two colours, made the
// first time a pair of colours is drawn: the question screen draws its
// lines in a few pairs, taking turns line by line, so a line costs one
// 8-byte copy per glyph row and no table is made again while its pair
// stays among the last few drawn.
struct GlyphRowTable {
  uint8_t foreground;
  uint8_t background;
  int made;
  uint8_t pixels[256][kGlyphWidth];
};

enum { kGlyphTables = 4 };
GlyphRowTable g_glyph_rows[kGlyphTables];
int g_glyph_next;  // the table the next new pair takes, in turn

const GlyphRowTable* GlyphRowsIn(uint8_t foreground, uint8_t background) {
  for (int t = 0; t < kGlyphTables; ++t) {
    const GlyphRowTable* table = &g_glyph_rows[t];
    if (table->made && table->foreground == foreground && table->background == background)
      return table;
  }
  GlyphRowTable* table = &g_glyph_rows[g_glyph_next];
  g_glyph_next = (g_glyph_next + 1) % kGlyphTables;
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < kGlyphWidth; ++x)
      table->pixels[bits][x] = ((bits << x) & 0x80) ? foreground : background;
  }
  table->foreground = foreground;
  table->background = background;
  table->made = 1;
  return table;
}

// Text in mode set whose cells all lie across the screen: each glyph row
// of each cell straight into the frame, one screen row after the other.
void DrawTextCells(const char* text, long cells, long x, long y, int row_first,
                   int row_end, const GlyphRowTable* table) {
  SoftScreen* screen = SoftScreenState();
  const uint8_t* glyphs[kTextLimit];
  for (long i = 0; i < cells; ++i) glyphs[i] = kFont8x14[(unsigned char)text[i]];
  for (int row = row_first; row < row_end; ++row) {
    uint8_t* out = &screen->pixels[y + row][x];
    for (long i = 0; i < cells; ++i, out += kGlyphWidth)
      memcpy(out, table->pixels[glyphs[i][row]], kGlyphWidth);
  }
}

}  // namespace

void FillDisplay(uint8_t colour) {
  memset(SoftScreenState()->pixels, colour, sizeof SoftScreenState()->pixels);
  SoftScreenState()->fill_colour = colour;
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
  if (width <= 0) return;
  const uint8_t* pixels = block + kBlockHeaderBytes;
  // Only the rows that land on the screen are visited.
  long first_row = y < 0 ? -(long)y : 0;
  long row_end = kScreenHeight - (long)y;
  if (row_end > height) row_end = height;
  for (long row = first_row; row < row_end; ++row) {
    DrawSpanPixels(mode, x, (long)y + row, pixels + row * width, width);
  }
}

void DrawBox(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
             int16_t y2) {
  DrawBoxOutline(mode, colour, x1, y1, x2, y2, DrawRow, DrawColumn);
}

void DrawText(int16_t mode, uint8_t foreground, uint8_t background,
              const char* text, int16_t x, int16_t y) {
  long first, end;
  if (mode == kModeNone || !VisibleTextCells(text, x, &first, &end)) return;
  long cells_x = (long)x + first * kGlyphWidth;
  int row_first, row_end;
  if (!VisibleGlyphRows(y, &row_first, &row_end)) return;
  if (mode == kModeSet && CellsWhollyOnScreen(cells_x, end - first)) {
    DrawTextCells(text + first, end - first, cells_x, y, row_first, row_end,
                  GlyphRowsIn(foreground, background));
    return;
  }
  uint32_t patterns[16];
  MakeGlyphPatterns(foreground, background, patterns);
  for (int row = row_first; row < row_end; ++row) {
    ComposeTextRow(text, first, end, row, patterns, g_text_row);
    DrawSpanPixels(mode, cells_x, (long)y + row, (const uint8_t*)g_text_row,
                   (end - first) * kGlyphWidth);
  }
}
