// DrawText's pixels one screen row at a time, the same way in every kit:
// the cells of a text that reach the screen, and one pixel row of them
// composed in memory. Each glyph row picks, for its left and its right four
// bits, one of sixteen ready four-pixel patterns of the two colours, so a
// cell costs two 32-bit stores instead of eight pixel decisions.
#ifndef PLATFORM_COMMON_TEXT_ROWS_H
#define PLATFORM_COMMON_TEXT_ROWS_H

#include "platform/common/drawing_rules.h"
#include "platform/common/font_8x14.h"
#include "platform/graphics_kit.h"

#include <cstdint>

// 32-bit words that hold one pixel row of the most cells DrawText draws.
enum { kTextRowWords = kTextLimit * kGlyphWidth / 4 };

// The cells text[first..end) of text drawn from x that reach the screen:
// cut at kTextLimit, without the cells wholly left or right of it. 0 when
// there is none.
int VisibleTextCells(const char* text, int16_t x, long* first, long* end);

// The glyph rows first..end-1 of a line of text at y that lie on the
// screen. 0 when there is none.
inline int VisibleGlyphRows(int16_t y, int* first, int* end) {
  *first = y < 0 ? -y : 0;
  *end = kScreenHeight - y < kGlyphHeight ? kScreenHeight - y : kGlyphHeight;
  return *first < *end;
}

// 1 when cells cells from x lie wholly across the screen, no cell cut at
// either edge: then each of their glyph rows can go to the screen whole.
inline int CellsWhollyOnScreen(long x, long cells) {
  return x >= 0 && x + cells * kGlyphWidth <= kScreenWidth;
}

// patterns[n] holds the four pixels of the bits of n, highest bit first:
// the foreground for a set bit, else the background. Its bytes lie in
// memory in pixel order, whatever the byte order of the machine.
void MakeGlyphPatterns(uint8_t foreground, uint8_t background, uint32_t patterns[16]);

// The patterns of the colour pair last asked for, made again only when the
// pair changes: the lines of a screen mostly share their colours, and
// making the patterns costs a 16-bit build as much as drawing a few cells.
struct GlyphPatternCache {
  uint32_t patterns[16];
  uint8_t foreground, background;
  uint8_t made;  // 0 until the first pair is made
};
const uint32_t* CachedGlyphPatterns(GlyphPatternCache* cache, uint8_t foreground,
                                    uint8_t background);

// Pixel row `row` of the cells text[first..end) into out, two words per
// cell; read as bytes, out holds the pixels from left to right.
void ComposeTextRow(const char* text, long first, long end, int row,
                    const uint32_t patterns[16], uint32_t* out);

#endif
