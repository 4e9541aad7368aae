#include "pixtak/pixel_format.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/true_colour.h"

namespace {

// A 1-bit pixel is black or white, whatever the colour table says.
uint16_t OneBitPixel(unsigned byte, int bit) {
  return static_cast<uint16_t>((0u - ((byte >> (7 - bit)) & 1u)) & 63u);
}

// The indexed rows go a stored byte at a time: eight 1-bit pixels, two
// 4-bit ones, the left one in the high bits.
void OneBitRow(const uint8_t* row, int32_t width, const uint8_t*, uint16_t* out) {
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    unsigned byte = row[x >> 3];
    for (int bit = 0; bit < 8; bit++) out[x + bit] = OneBitPixel(byte, bit);
  }
  for (; x < width; x++) out[x] = OneBitPixel(row[x >> 3], x & 7);
}

void FourBitRow(const uint8_t* row, int32_t width, const uint8_t* reduced, uint16_t* out) {
  int32_t x = 0;
  for (; x + 2 <= width; x += 2) {
    unsigned byte = row[x >> 1];
    out[x] = reduced[byte >> 4];
    out[x + 1] = reduced[byte & 15];
  }
  if (x < width) out[x] = reduced[row[x >> 1] >> 4];
}

void EightBitRow(const uint8_t* row, int32_t width, const uint8_t* reduced, uint16_t* out) {
  for (int32_t x = 0; x < width; x++) out[x] = reduced[row[x]];
}

// A true-colour row through the one row-reducer signature, a function for
// each depth.
template <int32_t kBits>
void TrueColourRow(const uint8_t* row, int32_t width, const uint8_t*, uint16_t* out) {
  ReduceTrueColourRows(row, PaddedRowBytes(width, kBits), kBits, width, 1, out, width);
}

const PixelFormat kBitmapFormats[] = {
    {1, 2, 1, OneBitRow, kMaskStored},
    {4, 16, 4, FourBitRow, kMaskStored},
    {8, 256, 8, EightBitRow, kMaskStored},
    {16, 0, 16, TrueColourRow<16>, kMaskStored},
    {24, 0, 24, TrueColourRow<24>, kMaskStored},
    {32, 0, 32, TrueColourRow<32>, kMaskAlphaIfAny},
};

const PixelFormat kPngFormat = {0, 0, 32, nullptr, kMaskAlpha};

}  // namespace

const PixelFormat* BitmapPixelFormat(int32_t bits) {
  for (const PixelFormat& format : kBitmapFormats)
    if (format.bits == bits) return &format;
  return nullptr;
}

const PixelFormat* PngPixelFormat(void) { return &kPngFormat; }
