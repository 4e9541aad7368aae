// Reduction of true-colour icon images (16, 24 and 32 bits per pixel, and
// the RGBA pixels of a PNG-compressed image) to the fixed palette.
//
// These images carry no colour table: each pixel's red, green and blue are
// reduced by themselves by ReduceRgb (pixtak/pixel_format.h), keeping the
// top two bits of each component, like a colour-table entry of the 1-, 4-
// and 8-bit images.
//
// A 16-bit pixel is a little-endian word 0RRRRRGG GGGBBBBB (5-5-5, the top
// bit unused); its levels are the top two bits of each 5-bit component.
// A 24-bit pixel is the bytes blue, green, red; a 32-bit pixel blue,
// green, red, alpha.
//
// Every row is reduced and composed over the background in one pass: the
// 24- and 32-bit rows and the RGBA rows by pixtak/true_colour_rows.h, the
// 16-bit ones with the indexed depths by pixtak/indexed_rows.h.
//
// Transparency. A 32-bit image whose alpha bytes are not all 0 uses its
// alpha instead of the stored AND mask: alpha below 128 is transparent, so
// the pixel becomes mask 1 with colour 0 and shows the background; the
// rest is opaque, mask 0 with its own colour. A 32-bit image whose alpha
// bytes are all 0, and every 16- and 24-bit image, keeps its stored AND
// mask. A PNG image always uses its alpha, which the decoder sets to 255
// where the PNG has none.
//
// Every function checks its counts against the buffers it reads and fills
// and gives false, touching nothing, when they do not fit.
#ifndef PIXTAK_TRUE_COLOUR_H
#define PIXTAK_TRUE_COLOUR_H

#include "pixtak/pixel_format.h"

#include <cstdint>

enum { kAlphaOpaqueFrom = 128 };

// The palette index of one 5-5-5 pixel word: ReduceRgb of its components
// widened to eight bits. The rule as it reads; the row loop of 16-bit rows
// gathers the same bits in fewer steps, and its test holds it to this.
uint8_t ReduceRgb555(uint16_t pixel);

// True when the stored rows of a 32-bit bitmap hold an alpha byte that is
// not 0, so that its alpha rules its transparency; false otherwise, also when
// the rows do not fit xor_count.
bool HasAlpha(const uint8_t* xor_bytes, int32_t xor_count, int32_t width,
             int32_t height);

// The four masks of a bitfields bitmap, in the order red, green, blue,
// alpha; a mask of 0 gives that component 0.
struct BitfieldMasks {
  uint32_t mask[4];
};

// Rewrites the stored XOR rows of a 16- or 32-bit bitfields bitmap in place
// into the plain layout of its depth, so that the reduction and the alpha
// rule take it as they take every other image: 16-bit pixels become 5-5-5
// words, 32-bit ones blue, green, red, alpha. Each component is the bits of
// its mask (from its lowest to its highest set bit), scaled to 8 bits; of
// a mask wider than 8 bits the top 8 count. True on success; false when the depth
// is not 16 or 32 or the rows do not fit xor_count.
bool NormaliseBitfieldRows(uint8_t* xor_bytes, int32_t xor_count, int32_t bits_per_pixel,
                          int32_t width, int32_t height, const BitfieldMasks* masks);

#endif
