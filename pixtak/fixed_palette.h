// The fixed palette every image is reduced to, and the reduction itself.
//
// Entries 0-63 are a colour cube, entry 16r + 4g + b holding (21r, 21g, 21b).
// Entries 64-255 are six ramps of 32 entries, k = 0..31 within a ramp, built
// from a rising value 2k and a falling value (256 - 2k) mod 256:
//   64  blue         0, 0, rising
//   96  grey         rising, rising, rising
//   128 yellow       rising, rising, 0
//   160 green-magenta rising, falling, rising
//   192 yellow-blue  falling, falling, rising
//   224 red-cyan     falling, rising, rising
// Bytes above 63 are stored as they are: the colour registers keep the low
// six bits, so a falling value shows as 64 - 2k. Entry 255, the background,
// shows as a bright cyan.
#ifndef PIXTAK_FIXED_PALETTE_H
#define PIXTAK_FIXED_PALETTE_H

#include "pixtak/icon_file.h"

#include <cstdint>

enum { kPaletteEntries = 256, kPaletteBytes = 768 };
// The entry every screen is filled with, and the images are drawn over.
enum { kBackground = 255 };

// Fills table with the 256 red, green, blue triples.
void BuildFixedPalette(uint8_t* table);
// Builds the palette and loads it into colour registers 0 to 255.
void LoadFixedPalette(void);

// The cube entry for one colour table entry (ReduceRgb).
uint8_t ReduceQuad(const RGBQUAD* quad);

// The image's colour table reduced entry by entry into reduced, which
// holds kColourTableRoom entries, for its pixel format's row reducer
// (pixtak/pixel_format.h): a 1-bit pixel is black (0) or white (63)
// whatever the colour table says, 4- and 8-bit pixels are the reductions
// of their colour table entries, and every other pixel is reduced by the
// same top-two-bits rule.
void ReduceColourTable(const IconImage* image, uint8_t* reduced);

#endif
