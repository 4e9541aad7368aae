// Sizes are checked before a byte is touched; the loops are templates, so
// that each kind gets its own without a test per pixel.
#include "pixtak/true_colour_rows.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/little_endian.h"
#include "pixtak/pixel_format.h"
#include "pixtak/true_colour.h"
#include "platform/alpha_rows.h"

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

// The same gathering for the loop of alpha rows (platform/alpha_rows.h),
// onto the top byte, so that one shift serves both orders and no bits lie
// above the index. Blue, green, red from the low byte up: blue's pair at
// bit 6 moves 18 to bit 24, green's at 14 moves 12 to 26, red's at 22
// moves 6 to 28. Red, green, blue: blue's at 22 moves 2, green's 12,
// red's at 6 moves 22. The products beside them fall into bits 8 to 21 or
// beyond bit 31, each into bits of its own, so that none carries into the
// top byte.
enum : uint32_t {
  kBgrGather = (1u << 18) | (1u << 12) | (1u << 6),
  kRgbaGather = (1u << 2) | (1u << 12) | (1u << 22)
};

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
// mask bits are set, the background. The loop is the target's
// (platform/alpha_rows.h).
void ComposeAlphaRow(const uint8_t* pixel, int32_t width, uint32_t gather,
                     int32_t mask_row_bytes, uint8_t* out) {
  static_assert(kAlphaOpaqueFrom == 128, "transparent below 128: the word's top bit clear");
  ReduceAlphaRow(pixel, width, gather, out);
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
      ComposeAlphaRow(row, width, kBgrGather, mask_row_bytes, out);
      break;
    default:
      ComposeAlphaRow(row, width, kRgbaGather, mask_row_bytes, out);
      break;
  }
  return true;
}
