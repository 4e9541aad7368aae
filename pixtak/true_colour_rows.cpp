// Sizes are checked before a byte is touched; the loops are templates, so
// that each kind gets its own without a test per pixel.
#include "pixtak/true_colour_rows.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/little_endian.h"
#include "pixtak/pixel_format.h"
#include "pixtak/true_colour.h"

#include <cstring>

namespace {

// The palette index of a pixel read as one little-endian word: the top two
// bits of each component are kept by one AND and gathered side by side by
// one multiplication, each pair shifted by one term of the multiplier onto
// its place of 16 * red + 4 * green + blue, the other products falling
// outside those six bits. That is a handful of instructions a pixel where
// three shifts and two additions of bytes take three times as many. Blue,
// green, red from the low byte up: blue's pair at bit 6 moves 12 to bit 18,
// green's at 14 moves 6 to 20, red's at 22 stays.
inline uint8_t BgrIndex(uint32_t pixel) {
  return static_cast<uint8_t>(((pixel & 0xC0C0C0u) * 0x1041u) >> 18);
}

// Red, green, blue from the low byte up: red's pair at bit 6 moves 20 to
// bit 26, green's at 14 moves 10 to 24, blue's at 22 stays; the products
// beyond bit 31 fall away, so nothing lies above the six bits.
inline uint8_t RgbaIndex(uint32_t pixel) {
  return static_cast<uint8_t>(((pixel & 0xC0C0C0u) * 0x100401u) >> 22);
}

// 0xFF where a pixel of 4 bytes, alpha last, is transparent, else 0: the
// alpha is below kAlphaOpaqueFrom (128) just when the word is below 2^31.
inline uint8_t Transparent(uint32_t pixel) {
  static_assert(kAlphaOpaqueFrom == 128, "the alpha rule is the word's top bit");
  return static_cast<uint8_t>(0u - (pixel < 0x80000000u));
}

// 0xFF where the bit of pixel x of a mask row is set, else 0.
inline uint8_t MaskBitByte(const uint8_t* mask_row, int32_t x) {
  return static_cast<uint8_t>(0u - ((mask_row[x >> 3] >> (7 - (x & 7))) & 1u));
}

// A row under its stored mask: over the background the mask bit leaves
// 0xFF or 0, which the index is XORed into. The mask's bits are shifted out
// from its high end, one a pixel, with no test on one; the pixels of a last
// part byte and the fill columns go one bit at a time.
template <int32_t kStep>
void ComposeMaskedRow(const uint8_t* pixel, int32_t width, const uint8_t* mask_row,
                      int32_t mask_row_bytes, uint8_t* out) {
  int32_t whole = width / 8;
  for (int32_t i = 0; i < whole; ++i) {
    unsigned bits = mask_row[i];
    for (int b = 0; b < 8; ++b, pixel += kStep) {
      bits <<= 1;
      *out++ = static_cast<uint8_t>(BgrIndex(static_cast<uint32_t>(ReadLeSigned32(pixel))) ^
                                    (0u - ((bits >> 8) & 1u)));
    }
  }
  int32_t x = whole * 8;
  for (; x < width; ++x, pixel += kStep)
    *out++ = static_cast<uint8_t>(BgrIndex(static_cast<uint32_t>(ReadLeSigned32(pixel))) ^
                                  MaskBitByte(mask_row, x));
  for (; x < 8 * mask_row_bytes; ++x) *out++ = MaskBitByte(mask_row, x);
}

// A row of 4 bytes a pixel whose alpha makes the mask: the background where
// it is transparent, the index where it is opaque; the fill columns, whose
// mask bits are set, the background.
template <int kRgba>
void ComposeAlphaRow(const uint8_t* pixel, int32_t width, int32_t mask_row_bytes,
                     uint8_t* out) {
  for (int32_t x = 0; x < width; ++x, pixel += 4) {
    uint32_t word = static_cast<uint32_t>(ReadLeSigned32(pixel));
    out[x] = static_cast<uint8_t>((kRgba ? RgbaIndex(word) : BgrIndex(word)) |
                                  Transparent(word));
  }
  static_assert(kBackground == 0xFF, "a transparent pixel's 0xFF is the background");
  memset(out + width, kBackground, static_cast<size_t>(8 * mask_row_bytes - width));
}

}  // namespace

bool ComposeTrueColourRow(const uint8_t* row, int32_t width, TrueColourRowKind kind,
                          const uint8_t* mask_row, int32_t mask_row_bytes, uint8_t* out) {
  if (width <= 0 || mask_row_bytes <= 0 || mask_row_bytes > kWidestPaddedRow / 8 ||
      width > 8 * mask_row_bytes)
    return false;
  switch (kind) {
    case kRowBgrMasked:
      ComposeMaskedRow<3>(row, width, mask_row, mask_row_bytes, out);
      break;
    case kRowBgraMasked:
      ComposeMaskedRow<4>(row, width, mask_row, mask_row_bytes, out);
      break;
    case kRowBgraAlpha:
      ComposeAlphaRow<0>(row, width, mask_row_bytes, out);
      break;
    default:
      ComposeAlphaRow<1>(row, width, mask_row_bytes, out);
      break;
  }
  return true;
}
