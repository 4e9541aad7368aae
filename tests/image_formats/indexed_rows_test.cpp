// The 1-, 4-, 8- and 16-bit rows reduced and composed in one pass, against
// the composition's rule taken pixel by pixel: the mask over the background
// (0xFF where its bit is set, else 0), then each pixel's index XORed in.
#include "pixtak/indexed_rows.h"
#include "pixtak/pixel_format.h"
#include "pixtak/true_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pixel x of a stored row at bits, the left one in a byte's high bits.
unsigned StoredPixel(const std::vector<uint8_t>& row, int bits, int x) {
  if (bits == 16) return row[2 * x] | (row[2 * x + 1] << 8);
  int bit = x * bits;
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// Widths of whole mask bytes, of a part byte with fill columns, of one
// pixel, and of an odd count of 4-bit pixels; every byte pattern of the
// rows and of the mask occurs at 256, so every entry of the tables of mask
// words and every 4-bit nibble pair is taken; each 16-bit component value
// occurs among the words.
TEST(IndexedRows, ComposeEachDepthAsTheMaskThenThePixelsDraw) {
  uint8_t reduced[256];
  for (int k = 0; k < 256; ++k) reduced[k] = static_cast<uint8_t>(k * 37 + 11);
  for (int bits : {1, 4, 8, 16}) {
    for (int width : {256, 37, 1, 3}) {
      const int mask_row_bytes = PaddedRowBytes(width, 1);
      std::vector<uint8_t> mask(static_cast<size_t>(mask_row_bytes));
      for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 0x9D + 0x36);
      std::vector<uint8_t> row(static_cast<size_t>(PaddedRowBytes(width, bits)));
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 0x4B + 0x17);
      std::vector<uint8_t> expected(static_cast<size_t>(8 * mask_row_bytes));
      for (int x = 0; x < 8 * mask_row_bytes; ++x) {
        expected[x] = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0xFF : 0;
        if (x >= width) continue;
        unsigned pixel = StoredPixel(row, bits, x);
        uint8_t index = bits == 1    ? (pixel ? 63 : 0)
                        : bits == 16 ? ReduceRgb555(static_cast<uint16_t>(pixel))
                                     : reduced[pixel];
        expected[x] = static_cast<uint8_t>(expected[x] ^ index);
      }
      std::vector<uint8_t> out(expected.size() + 1, 0x5A);
      ASSERT_TRUE(ComposeIndexedRow(row.data(), width, bits, reduced, mask.data(), mask_row_bytes,
                                    out.data()));
      for (size_t x = 0; x < expected.size(); ++x)
        ASSERT_EQ(expected[x], out[x]) << "bits " << bits << ", width " << width << ", x " << x;
      EXPECT_EQ(0x5A, out.back()) << "nothing past the mask row";
    }
  }
}

TEST(IndexedRows, RefuseARowTheyCannotComposeAndWriteNothing) {
  const uint8_t row[16 * 9] = {};
  const uint8_t reduced[256] = {};
  const uint8_t mask[4] = {};
  struct Case {
    const char* what;
    int32_t width, bits, mask_row_bytes;
  } cases[] = {
      {"width 0", 0, 8, 4},
      {"width past the mask row", 33, 8, 4},
      {"no mask row", 1, 8, 0},
      {"mask row whose pixels overflow", 1, 8, 0x7FFFFFFF},
      {"a depth without an index row", 1, 24, 4},
      {"no depth", 1, 0, 4},
  };
  for (const Case& c : cases) {
    uint8_t out[40];
    memset(out, 0x5A, sizeof out);
    EXPECT_FALSE(ComposeIndexedRow(row, c.width, c.bits, reduced, mask, c.mask_row_bytes, out))
        << c.what;
    for (uint8_t b : out) ASSERT_EQ(0x5A, b) << c.what;
  }
}

}  // namespace
