// The rows of 1-, 4-, 8- and 16-bit bitmaps, reduced to the fixed palette
// and composed over the background under their stored AND mask in one
// pass, as the true-colour rows are (pixtak/true_colour_rows.h): the mask's
// bytes give the background or 0 of eight pixels at once, and each pixel's
// index, from the colour table reduced once per image or from its own
// 5-5-5 components, is XORed in there, with no row of indices between.
#ifndef PIXTAK_INDEXED_ROWS_H
#define PIXTAK_INDEXED_ROWS_H

#include <cstdint>

// Reduces one stored row of width pixels at bits (1, 4, 8 or 16) and
// composes it into the 8 * mask_row_bytes pixels of out: what drawing
// mask_row over the background and then the reduced pixels leaves there,
// the fill columns past the width included. reduced holds the palette
// index of each colour table entry (unused at 1 bit, whose pixels are black
// or white, and at 16). False, writing nothing, when the width is not
// positive or exceeds the mask row, or bits is none of those.
bool ComposeIndexedRow(const uint8_t* row, int32_t width, int32_t bits,
                       const uint8_t* reduced, const uint8_t* mask_row,
                       int32_t mask_row_bytes, uint8_t* out);

#endif
