#include "pixtak/fixed_palette.h"
#include "pixtak/icon_file.h"
#include "pixtak/indexed_rows.h"
#include "platform/soft_screen.h"
#include "tests/pixtak/import_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(FixedPalette, TellingEntriesStoredAndShown) {
  struct Case {
    int entry;
    uint8_t stored[3];
    uint8_t shown[3];
  };
  const Case cases[] = {
      {0, {0, 0, 0}, {0, 0, 0}},           {3, {0, 0, 63}, {0, 0, 63}},
      {12, {0, 63, 0}, {0, 63, 0}},        {21, {21, 21, 21}, {21, 21, 21}},
      {48, {63, 0, 0}, {63, 0, 0}},        {63, {63, 63, 63}, {63, 63, 63}},
      {64, {0, 0, 0}, {0, 0, 0}},          {95, {0, 0, 62}, {0, 0, 62}},
      {127, {62, 62, 62}, {62, 62, 62}},   {159, {62, 62, 0}, {62, 62, 0}},
      {160, {0, 0, 0}, {0, 0, 0}},         {161, {2, 254, 2}, {2, 62, 2}},
      {191, {62, 194, 62}, {62, 2, 62}},   {192, {0, 0, 0}, {0, 0, 0}},
      {193, {254, 254, 2}, {62, 62, 2}},   {223, {194, 194, 62}, {2, 2, 62}},
      {224, {0, 0, 0}, {0, 0, 0}},         {225, {254, 2, 2}, {62, 2, 2}},
      {255, {194, 62, 62}, {2, 62, 62}},
  };
  uint8_t table[kPaletteBytes];
  memset(table, 0xAA, sizeof table);
  BuildFixedPalette(table);
  SoftScreen* screen = SoftScreenState();
  memset(screen->registers, 0x55, sizeof screen->registers);
  LoadFixedPalette();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(table[3 * c.entry + k], c.stored[k]);
      EXPECT_EQ(screen->registers[c.entry][k], c.shown[k]);
    }
  }
  // Every register was loaded, not only the telling ones.
  for (int entry = 0; entry < 256; entry++) {
    for (int k = 0; k < 3; k++) EXPECT_EQ(screen->registers[entry][k], table[3 * entry + k] & 63);
  }
}

TEST(ReduceQuad, KeepsTheTopTwoBitsOfEachComponent) {
  struct Case {
    uint8_t red, green, blue, reserved;
    int index;
  };
  const Case cases[] = {
      {255, 0, 0, 0, 48},  {128, 128, 128, 0, 42}, {192, 192, 192, 0, 63},
      {63, 64, 127, 0, 5}, {0, 0, 0, 255, 0},      {0, 0, 255, 0, 3},
  };
  for (const Case& c : cases) {
    RGBQUAD quad = {c.blue, c.green, c.red, c.reserved};
    EXPECT_EQ(ReduceQuad(&quad), c.index);
  }
}

class ReduceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.reset(new IconImage());
    ClearImage(image_.get());
  }
  void Shape(int width, int height, int bits) {
    image_->entry.bWidth = static_cast<uint8_t>(width);
    image_->entry.bHeight = static_cast<uint8_t>(height);
    image_->width = static_cast<int16_t>(width);
    image_->height = static_cast<int16_t>(height);
    image_->info.biBitCount = static_cast<int16_t>(bits);
    image_->colour_count = static_cast<int16_t>(bits == 1 ? 2 : bits == 4 ? 16 : 256);
    image_->xor_row_bytes = static_cast<int16_t>(PaddedRowBytes(width, bits));
    image_->xor_count = image_->xor_row_bytes * height;
    rows_.assign(static_cast<size_t>(image_->xor_count), 0);
  }
  // Each stored row reduced and composed under an opaque mask, which
  // leaves each pixel its palette index, into pixels_, the bottom row
  // first; what lies past a row's width must be the mask's 0 too.
  void Reduce() {
    uint8_t reduced[kColourTableRoom];
    ReduceColourTable(image_.get(), reduced);
    const int32_t mask_row_bytes = 4 * ((image_->width + 31) / 32);
    const std::vector<uint8_t> opaque(static_cast<size_t>(mask_row_bytes), 0);
    std::vector<uint8_t> out(8 * static_cast<size_t>(mask_row_bytes));
    pixels_.clear();
    for (int r = 0; r < image_->height; r++) {
      std::fill(out.begin(), out.end(), 0xEE);
      ASSERT_TRUE(ComposeIndexedRow(rows_.data() + r * image_->xor_row_bytes, image_->width,
                                    image_->info.biBitCount, reduced, opaque.data(),
                                    mask_row_bytes, out.data()));
      pixels_.insert(pixels_.end(), out.begin(), out.begin() + image_->width);
      for (size_t x = image_->width; x < out.size(); x++) ASSERT_EQ(0, out[x]) << x;
    }
  }
  void Colour(int k, uint8_t red, uint8_t green, uint8_t blue) {
    image_->colour_table[k] = RGBQUAD{blue, green, red, 0};
  }
  std::unique_ptr<IconImage> image_;
  std::vector<uint8_t> rows_;
  std::vector<uint8_t> pixels_;
};

TEST_F(ReduceTest, OneBitIsBlackOrWhiteWhateverTheTable) {
  Shape(8, 2, 1);
  Colour(0, 255, 0, 0);
  Colour(1, 0, 0, 255);
  rows_[0] = 0xA5;
  rows_[4] = 0x0F;  // the second stored row, after three fill bytes
  Reduce();
  const uint8_t expected[16] = {63, 0, 63, 0, 0, 63, 0, 63, 0, 0, 0, 0, 63, 63, 63, 63};
  for (int n = 0; n < 16; n++) EXPECT_EQ(pixels_[n], expected[n]) << n;
  // A row that ends within a byte: its last pixels from that byte's high bits.
  Shape(11, 1, 1);
  rows_[0] = 0x81;
  rows_[1] = 0xBF;
  Reduce();
  const uint8_t narrow[11] = {63, 0, 0, 0, 0, 0, 0, 63, 63, 0, 63};
  for (int n = 0; n < 11; n++) EXPECT_EQ(pixels_[n], narrow[n]) << n;
}

TEST_F(ReduceTest, FourBitTakesHighNibbleFirst) {
  Shape(3, 2, 4);
  Colour(1, 255, 0, 0);
  Colour(15, 0, 255, 0);
  Colour(2, 0, 0, 255);
  rows_[0] = 0x1F;
  rows_[1] = 0x2F;  // its low nibble is the row's fill
  rows_[4] = 0xF1;
  rows_[5] = 0x20;
  Reduce();
  const uint8_t expected[6] = {48, 12, 3, 12, 48, 3};
  for (int n = 0; n < 6; n++) EXPECT_EQ(pixels_[n], expected[n]) << n;
}

TEST_F(ReduceTest, EightBitUsesEveryColourTableEntry) {
  Shape(5, 2, 8);
  Colour(200, 128, 64, 192);
  Colour(255, 255, 255, 255);
  rows_[0] = 200;
  rows_[4] = 255;
  rows_[5] = 7;     // fill: the second row starts at byte 8
  rows_[8] = 255;
  Reduce();
  EXPECT_EQ(pixels_[0], 16 * 2 + 4 * 1 + 3);
  EXPECT_EQ(pixels_[4], 63);
  EXPECT_EQ(pixels_[5], 63);
  EXPECT_EQ(pixels_[6], 0);
}

}  // namespace
