// The drawing rules that every graphics kit follows, written once so that
// the kits give the same pixels: how a drawing mode combines a colour with
// a pixel, how a box outline is cut into rows and columns, where text is
// cut, and which colour register ranges SetPalette takes.
#ifndef PLATFORM_COMMON_DRAWING_RULES_H
#define PLATFORM_COMMON_DRAWING_RULES_H

#include "platform/graphics_kit.h"

#include <cstdint>

// DrawText draws at most this many characters of a text.
enum { kTextLimit = 160 };

// The pixel that colour drawn in mode over pixel gives; kModeNone is left
// to the caller, which draws nothing at all for it. Each kit calls it for
// every pixel it combines, so every file gets a copy of its own: the
// compiler then passes the arguments of such a local function in
// registers, which makes a difference in the 16-bit DOS build.
static inline uint8_t CombinePixel(int16_t mode, uint8_t pixel, uint8_t colour) {
  switch (mode) {
    case kModeSet: return colour;
    case kModeXor: return static_cast<uint8_t>(pixel ^ colour);
    case kModeOr: return static_cast<uint8_t>(pixel | colour);
    default: return static_cast<uint8_t>(pixel & colour);
  }
}

// The characters of text that DrawText draws: up to its end, at most
// kTextLimit.
long TextCellCount(const char* text);

// 1 when 0 <= first <= last <= 255.
int PaletteRangeValid(int16_t first, int16_t last);

// A kit's own way of drawing pixels x1..x2 of row y, and pixels y1..y2 of
// column x (nothing when the range is empty), each clipped to the screen.
typedef void (*RowDrawer)(int16_t mode, uint8_t colour, long x1, long x2, long y);
typedef void (*ColumnDrawer)(int16_t mode, uint8_t colour, long x, long y1, long y2);

// DrawBox by the kit's row and column drawers: the corners in any order,
// the top and bottom rows with the corners, the sides only the pixels
// between them, so that no pixel is drawn twice, even in a box of one row
// or one column.
void DrawBoxOutline(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
                    int16_t y2, RowDrawer draw_row, ColumnDrawer draw_column);

#endif
