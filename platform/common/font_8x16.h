// The glyph table of the text that the Linux window shows as a DOS screen
// shows what goes to standard output in graphics mode: 8x16 cells, one
// entry per character byte, 16 rows from the top, bit 7 the leftmost pixel.
#ifndef PLATFORM_COMMON_FONT_8X16_H
#define PLATFORM_COMMON_FONT_8X16_H

#include <cstdint>

enum { kFont8x16Height = 16 };

extern const uint8_t kFont8x16[256][kFont8x16Height];

#endif
