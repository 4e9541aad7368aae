// The pixel formats the importer takes, one row of a table each:
//
//   bits  colour table  stored row       reduced by            transparency
//   1     2 entries     1 bit a pixel    black or white        AND mask
//   4     16 entries    4 bits a pixel   its table entry       AND mask
//   8     256 entries   8 bits a pixel   its table entry       AND mask
//   16    none          5-5-5 word       its own components    AND mask
//   24    none          blue green red   its own components    AND mask
//   32    none          b g r alpha      its own components    alpha if any, else AND mask
//   PNG   none          RGBA, decoded    its own components    alpha
//
// Every stored row is filled to whole 32-bit words (PaddedRowBytes); a
// decoded PNG row of 4 bytes a pixel needs no fill, so the same length
// holds for it. A table entry or pixel is reduced to the fixed palette by
// one rule, ReduceRgb. A new format is one more row and its row loop
// (pixtak/indexed_rows.h, pixtak/true_colour_rows.h).
#ifndef PIXTAK_PIXEL_FORMAT_H
#define PIXTAK_PIXEL_FORMAT_H

#include <cstdint>

struct IconImage;

// Where an image's transparency comes from.
enum MaskSource {
  kMaskStored,      // the AND mask stored after the pixels
  kMaskAlphaIfAny,  // the alpha bytes when one is not 0, else the AND mask
  kMaskAlpha        // the alpha, which the reducer turns into the mask
};

struct PixelFormat {
  int16_t bits;          // biBitCount of a bitmap; 0 for PNG
  int16_t colour_count;  // colour table entries after the info header
  int16_t row_bits;      // bits a pixel takes in one stored or decoded row
  MaskSource mask;
};

// The format of a bitmap of bits per pixel; nullptr for one not taken.
const PixelFormat* BitmapPixelFormat(int32_t bits);
// The format of a PNG-compressed image.
const PixelFormat* PngPixelFormat(void);

// Widths above this would overflow width * 32 + 31.
enum { kWidestPaddedRow = (0x7FFFFFFF - 31) / 32 };

// One row of width pixels at bits each, filled to whole 32-bit words; 0
// when width is not positive or too wide, or bits is not 1 to 32.
constexpr int32_t PaddedRowBytes(int32_t width, int32_t bits) {
  return width <= 0 || width > kWidestPaddedRow || bits < 1 || bits > 32
             ? 0
             : (width * bits + 31) / 32 * 4;
}

// The palette index of one colour: the top two bits of each component,
// an entry of the 64-colour cube, 16 * red + 4 * green + blue.
inline uint8_t ReduceRgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint8_t>(16 * (red >> 6) + 4 * (green >> 6) + (blue >> 6));
}

#endif
