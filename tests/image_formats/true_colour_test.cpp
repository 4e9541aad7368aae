// Reduction of 16-, 24- and 32-bit rows and decoded RGBA pixels: the stored
// row fill skipped, the top-bits rule at its boundaries, the alpha rule at
// its threshold, and every count checked before a byte is touched.
#include "pixtak/true_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A 3x2 image in each depth: the rows bottom first and filled to 32 bits,
// the fill bytes 0xEE so that reading them shows up as a wrong colour.
struct DepthCase {
  int bits;
  std::vector<uint8_t> rows;
};

const uint16_t kExpected[6] = {48, 12, 3, 63, 21, 0};  // bottom row, then top

std::vector<uint8_t> Rows24() {
  return {0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE,
          255, 255, 255, 64, 64, 64, 63, 63, 63, 0xEE, 0xEE, 0xEE};
}

TEST(TrueColour, ReducesEachDepthSkippingTheRowFill) {
  const DepthCase cases[] = {
      {16, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xEE, 0xEE,
            0xFF, 0x7F, 0x08, 0x21, 0xE7, 0x1C, 0xEE, 0xEE}},
      {24, Rows24()},
      {32, {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9,
            255, 255, 255, 9, 64, 64, 64, 9, 63, 63, 63, 9}},
  };
  for (const DepthCase& c : cases) {
    uint16_t pixels[6] = {};
    ASSERT_TRUE(ReduceTrueColourRows(c.rows.data(), static_cast<int32_t>(c.rows.size()), c.bits,
                                      3, 2, pixels, 6))
        << c.bits;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(kExpected[i], pixels[i]) << c.bits << " bits, pixel " << i;
  }
}

TEST(TrueColour, RefusesCountsThatDoNotFitAndTouchesNothing) {
  std::vector<uint8_t> rows = Rows24();
  const int32_t size = static_cast<int32_t>(rows.size());
  struct Case {
    const char* what;
    int32_t xor_count, bits, width, height, pixel_room;
  } cases[] = {
      {"rows one byte short", size - 1, 24, 3, 2, 6},
      {"pixel room one short", size, 24, 3, 2, 5},
      {"8 bits", size, 8, 3, 2, 6},
      {"width 0", size, 24, 0, 2, 6},
      {"negative height", size, 24, 3, -2, 6},
      {"width that overflows a row", size, 32, 0x7FFFFFF0, 1, 0x7FFFFFFF},
      {"size that overflows the pixels", size, 24, 0x10000, 0x10000, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    uint16_t pixels[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(ReduceTrueColourRows(rows.data(), c.xor_count, c.bits, c.width, c.height,
                                      pixels, c.pixel_room))
        << c.what;
    for (uint16_t p : pixels) EXPECT_EQ(7, p) << c.what;
  }
}

// A 32-bit image 3 wide and 2 high whose alpha crosses the threshold.
std::vector<uint8_t> AlphaRows(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4,
                               uint8_t a5) {
  return {255, 255, 255, a0, 255, 255, 255, a1, 255, 255, 255, a2,
          0,   0,   255, a3, 0,   0,   255, a4, 0,   0,   255, a5};
}

TEST(TrueColour, AlphaBelow128IsTransparentWithColourZero) {
  std::vector<uint8_t> rows = AlphaRows(0, 127, 128, 255, 1, 200);
  uint16_t pixels[6];
  ASSERT_TRUE(ReduceTrueColourRows(rows.data(), 24, 32, 3, 2, pixels, 6));
  ASSERT_TRUE(HasAlpha(rows.data(), 24, 3, 2));
  uint8_t mask[8];
  memset(mask, 0x5A, sizeof mask);
  ASSERT_TRUE(ApplyAlphaMask(rows.data(), 24, 3, 2, pixels, 6, mask, 8));
  // Row 0 (bottom): transparent, transparent, opaque; the fill bits are 1.
  EXPECT_EQ(0xDF, mask[0]);
  EXPECT_EQ(0xFF, mask[1]);
  // Row 1: opaque, transparent, opaque.
  EXPECT_EQ(0x5F, mask[4]);
  const uint16_t expected[6] = {0, 0, 63, 48, 0, 48};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], pixels[i]) << i;
}

TEST(TrueColour, AllAlphaZeroKeepsTheStoredMask) {
  std::vector<uint8_t> zero = AlphaRows(0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(HasAlpha(zero.data(), 24, 3, 2));
  std::vector<uint8_t> last_only = AlphaRows(0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(HasAlpha(last_only.data(), 24, 3, 2));
  EXPECT_FALSE(HasAlpha(last_only.data(), 23, 3, 2)) << "rows past the data";
  uint16_t pixels[6];
  uint8_t mask[8];
  EXPECT_FALSE(ApplyAlphaMask(last_only.data(), 24, 3, 2, pixels, 6, mask, 7));
}

TEST(TrueColour, RgbaImageTurnsUpsideDownWithItsMask) {
  // Top row: red opaque, green alpha 127, blue alpha 128; bottom row: white
  // alpha 0, grey (128) opaque, black opaque.
  const uint8_t rgba[24] = {255, 0, 0, 255, 0, 255, 0, 127, 0, 0, 255, 128,
                            255, 255, 255, 0, 128, 128, 128, 255, 0, 0, 0, 255};
  uint16_t pixels[6];
  uint8_t mask[8];
  ASSERT_TRUE(ReduceRgbaImage(rgba, 24, 3, 2, pixels, 6, mask, 8));
  const uint16_t expected[6] = {0, 42, 0, 48, 0, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], pixels[i]) << i;
  EXPECT_EQ(0x9F, mask[0]);  // bottom: transparent, opaque, opaque
  EXPECT_EQ(0x5F, mask[4]);  // top: opaque, transparent, opaque

  EXPECT_FALSE(ReduceRgbaImage(rgba, 23, 3, 2, pixels, 6, mask, 8));
  EXPECT_FALSE(ReduceRgbaImage(rgba, 24, 3, 2, pixels, 5, mask, 8));
  EXPECT_FALSE(ReduceRgbaImage(rgba, 24, 3, 2, pixels, 6, mask, 7));
}

}  // namespace
