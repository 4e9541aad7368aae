// The rows of 24- and 32-bit bitmaps and of decoded PNG images, reduced to
// the fixed palette and composed over the background in one pass: each
// pixel's index and its mask bit, stored or made from its alpha, give its
// pixel of the composed row at once, with no row of indices or mask bits
// between them. These are the loops a large image spends its time in.
#ifndef PIXTAK_TRUE_COLOUR_ROWS_H
#define PIXTAK_TRUE_COLOUR_ROWS_H

#include <cstdint>

// How the pixels of one true-colour row lie and where their transparency
// comes from.
enum TrueColourRowKind {
  kRowBgrMasked,   // 24 bits: blue, green, red; the stored AND mask
  kRowBgraMasked,  // 32 bits whose alpha is all 0: the stored AND mask
  kRowBgraAlpha,   // 32 bits whose alpha makes the mask
  kRowRgbaAlpha    // a decoded PNG row: red, green, blue, alpha
};

// Reduces one row of width pixels and composes it over the background in
// the same pass, into the 8 * mask_row_bytes pixels of out: what drawing
// the row's mask (mask_row for the masked kinds, made from the alpha
// otherwise) and then its reduced pixels leaves there, the fill columns
// past the width included. A 24-bit row is read four bytes a pixel, so its
// buffer must hold one byte past its last pixel. False, writing nothing,
// when the width is not positive or exceeds the mask row.
bool ComposeTrueColourRow(const uint8_t* row, int32_t width, TrueColourRowKind kind,
                          const uint8_t* mask_row, int32_t mask_row_bytes, uint8_t* out);

#endif
