// The loop a large image with an alpha channel spends its pixels in: rows
// of 4-byte pixels, alpha last, reduced to the fixed palette and composed
// over the background by their alpha (32-bit bitmaps and decoded PNG
// rows), one loop per target.
//
//   Linux  plain C++, which the compiler unrolls
//   DOS    nine instructions a pixel in assembly, where the compiler's
//          code, which turns the multiplication into shifts, takes
//          seventeen
#ifndef PLATFORM_ALPHA_ROWS_H
#define PLATFORM_ALPHA_ROWS_H

#include <cstdint>

// For each of width pixels, read as a little-endian word: out[x] = 0xFF
// where its alpha (the top byte) is below 128, else the top byte of
// (word & 0xC0C0C0) * gather, taken modulo 2^32. Nothing when width is not
// positive.
void ReduceAlphaRow(const uint8_t* pixels, int32_t width, uint32_t gather, uint8_t* out);

#endif
