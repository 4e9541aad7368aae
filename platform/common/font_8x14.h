// The glyph table that DrawText draws its 8x14 cells from: one entry per
// character byte, 14 rows from the top, bit 7 of a row the leftmost pixel.
#ifndef PLATFORM_COMMON_FONT_8X14_H
#define PLATFORM_COMMON_FONT_8X14_H

#include <cstdint>

enum { kGlyphWidth = 8, kGlyphHeight = 14 };

extern const uint8_t kFont8x14[256][kGlyphHeight];

#endif
