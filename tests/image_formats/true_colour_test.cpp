// Reduction of 16-, 24- and 32-bit rows and decoded RGBA pixels: the stored
// row fill skipped, the top-bits rule for every component value, the alpha
// rule at its threshold, the mask combined in the same pass, and every
// count checked before a byte is touched.
#include "pixtak/true_colour.h"
#include "pixtak/true_colour_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(TrueColour, Reduces555ByTheTopBitsOfEachComponent) {
  struct Case {
    uint16_t pixel;
    uint8_t index;
  } cases[] = {
      {0x7C00, 48},          // red 31
      {0x03E0, 12},          // green 31
      {0x001F, 3},           // blue 31
      {0x7FFF, 63},          // white
      {0x8000, 0},           // only the unused top bit
      {15 << 10, 16},        // red 15 is level 1, 16 level 2
      {16 << 10, 32},
      {(7 << 10) | (8 << 5) | 24, 0 + 4 + 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.index, ReduceRgb555(c.pixel)) << std::hex << c.pixel;
}

// A 32-bit image 3 wide and 2 high whose alpha is 0 or not.
std::vector<uint8_t> AlphaRows(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4,
                               uint8_t a5) {
  return {255, 255, 255, a0, 255, 255, 255, a1, 255, 255, 255, a2,
          0,   0,   255, a3, 0,   0,   255, a4, 0,   0,   255, a5};
}

TEST(TrueColour, AllAlphaZeroKeepsTheStoredMask) {
  std::vector<uint8_t> zero = AlphaRows(0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(HasAlpha(zero.data(), 24, 3, 2));
  std::vector<uint8_t> last_only = AlphaRows(0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(HasAlpha(last_only.data(), 24, 3, 2));
  EXPECT_FALSE(HasAlpha(last_only.data(), 23, 3, 2)) << "rows past the data";
}

// One row of every kind against the composition's rule taken pixel by
// pixel: the mask over the background (0xFF where its bit is set, else
// 0), then ReduceRgb of the pixel XORed in; a pixel whose alpha makes the
// mask is transparent below 128. At width 256 every component and alpha
// value occurs (each an odd multiple of the column), so the gathering of
// the top bits is checked for every value; at 37 the part mask byte and
// the fill columns as well.
TEST(TrueColour, ComposesEachKindAsTheMaskThenThePixelsDraw) {
  struct Kind {
    TrueColourRowKind kind;
    int bytes;     // a pixel's
    int red, blue;  // where they lie in a pixel
    bool alpha;
  } kinds[] = {
      {kRowBgrMasked, 3, 2, 0, false},
      {kRowBgraMasked, 4, 2, 0, false},
      {kRowBgraAlpha, 4, 2, 0, true},
      {kRowRgbaAlpha, 4, 0, 2, true},
  };
  for (int width : {256, 37}) {
    const int mask_row_bytes = PaddedRowBytes(width, 1);
    std::vector<uint8_t> mask(static_cast<size_t>(mask_row_bytes));
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 0x9D + 0x36);
    for (const Kind& k : kinds) {
      // The one byte past the last pixel that a 24-bit row's buffer holds.
      std::vector<uint8_t> row(static_cast<size_t>(width * k.bytes + 1), 0xEE);
      std::vector<uint8_t> expected(static_cast<size_t>(8 * mask_row_bytes));
      for (int x = 0; x < 8 * mask_row_bytes; ++x) {
        bool bit = (mask[x / 8] >> (7 - x % 8)) & 1;
        expected[x] = k.alpha || bit ? 0xFF : 0;
        if (x >= width) continue;
        uint8_t* pixel = &row[static_cast<size_t>(x * k.bytes)];
        uint8_t red = static_cast<uint8_t>(x), green = static_cast<uint8_t>(x * 7 + 3),
                blue = static_cast<uint8_t>(x * 13 + 5), alpha = static_cast<uint8_t>(x * 29 + 11);
        pixel[k.red] = red;
        pixel[1] = green;
        pixel[k.blue] = blue;
        if (k.bytes == 4) pixel[3] = alpha;
        uint8_t index = ReduceRgb(red, green, blue);
        if (!k.alpha)
          expected[x] = static_cast<uint8_t>(expected[x] ^ index);
        else if (alpha >= kAlphaOpaqueFrom)
          expected[x] = index;
      }
      std::vector<uint8_t> out(expected.size() + 1, 0x5A);
      ASSERT_TRUE(ComposeTrueColourRow(row.data(), width, k.kind, mask.data(), mask_row_bytes,
                                       out.data()));
      for (size_t x = 0; x < expected.size(); ++x)
        ASSERT_EQ(expected[x], out[x]) << "kind " << k.kind << ", width " << width << ", x " << x;
      EXPECT_EQ(0x5A, out.back()) << "nothing past the mask row";
    }
  }
}

TEST(TrueColour, ComposingRefusesARowItsMaskCannotHoldAndWritesNothing) {
  const uint8_t row[4 * 9 + 1] = {};
  const uint8_t mask[4] = {};
  struct Case {
    const char* what;
    int32_t width, mask_row_bytes;
  } cases[] = {
      {"width 0", 0, 4},
      {"width past the mask row", 33, 4},
      {"no mask row", 1, 0},
      {"mask row whose pixels overflow", 1, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    uint8_t out[40];
    memset(out, 0x5A, sizeof out);
    EXPECT_FALSE(ComposeTrueColourRow(row, c.width, kRowBgraMasked, mask, c.mask_row_bytes, out))
        << c.what;
    for (uint8_t b : out) ASSERT_EQ(0x5A, b) << c.what;
  }
}

}  // namespace
