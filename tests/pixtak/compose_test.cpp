#include "platform/graphics_kit.h"
#include "pixtak/icon_compose.h"
#include "pixtak/icon_file.h"
#include "pixtak/icon_record.h"
#include "platform/soft_screen.h"
#include "tests/pixtak/import_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

uint8_t At(int x, int y) { return SoftScreenState()->pixels[y][x]; }

class ComposeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.reset(new IconImage());
    ClearImage(image_.get());
    pixels_.assign(256 * 256, 0);
    mask_.assign(32 * 256, 0);
    FillDisplay(255);
  }
  // Every row put on the screen, the bottom one first, as the reader puts
  // them: as 8-bit rows whose colour table gives each entry its own index.
  void Compose() {
    uint8_t reduced[256];
    for (int k = 0; k < 256; k++) reduced[k] = static_cast<uint8_t>(k);
    std::vector<uint8_t> row(static_cast<size_t>(image_->width));
    for (int r = 0; r < image_->height; r++) {
      for (int x = 0; x < image_->width; x++)
        row[x] = static_cast<uint8_t>(pixels_[r * image_->width + x] & 0xFF);
      PutIndexedRow(static_cast<int16_t>(image_->height - 1 - r), row.data(), image_->width, 8,
                    reduced, mask_.data() + r * image_->and_row_bytes, image_->and_row_bytes);
    }
  }
  // An opaque image of colour 0 with the stored mask row length of width.
  void Shape(int width, int height) {
    image_->entry.bWidth = static_cast<uint8_t>(width);
    image_->entry.bHeight = static_cast<uint8_t>(height);
    image_->width = static_cast<int16_t>(width);
    image_->height = static_cast<int16_t>(height);
    image_->and_row_bytes = static_cast<int16_t>(AndRowBytes(width));
    image_->and_count = static_cast<int16_t>(image_->and_row_bytes * height);
  }
  // Pixel (x, y) counted from the top, as shown; rows are stored bottom up.
  void SetPixel(int x, int y, bool transparent, uint16_t colour) {
    int width = image_->entry.bWidth;
    int r = image_->entry.bHeight - 1 - y;
    pixels_[r * width + x] = colour;
    uint8_t* byte = &mask_[r * image_->and_row_bytes + x / 8];
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    *byte = transparent ? (*byte | bit) : (*byte & ~bit);
  }
  std::unique_ptr<IconImage> image_;
  std::vector<uint16_t> pixels_;  // the reduced rows, the bottom one first
  std::vector<uint8_t> mask_;     // the stored mask rows
};

TEST_F(ComposeTest, MaskThenXorGivesOpaqueTransparentAndInvertingPixels) {
  struct Case {
    int x, y;
    bool transparent;
    uint16_t colour;
    uint8_t shown;
  };
  const Case cases[] = {
      {0, 0, false, 5, 5},        {31, 0, false, 0, 0},      {1, 0, true, 0, 255},
      {0, 31, true, 63, 192},     {17, 9, true, 21, 234},    {30, 31, false, 63, 63},
  };
  Shape(32, 32);
  for (const Case& c : cases) SetPixel(c.x, c.y, c.transparent, c.colour);
  Compose();
  for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.shown) << c.x << "," << c.y;
  EXPECT_EQ(At(2, 0), 0);     // any other pixel: opaque black
  EXPECT_EQ(At(32, 0), 255);  // nothing drawn right of the image
  EXPECT_EQ(At(0, 32), 255);  // nor below it
}

TEST_F(ComposeTest, FillBitsOfA48PixelRowAreDrawnRightOfTheImage) {
  Shape(48, 48);
  std::fill(mask_.begin(), mask_.end(), 0xFF);
  // The bottom row's two fill bytes clear; every other row's set.
  mask_[6] = 0x00;
  mask_[7] = 0x00;
  Compose();
  for (int x = 0; x < 48; x++) EXPECT_EQ(At(x, 47), 255) << x;
  for (int x = 48; x < 64; x++) {
    EXPECT_EQ(At(x, 47), 0) << x;
    EXPECT_EQ(At(x, 46), 255) << x;
  }
  EXPECT_EQ(At(64, 47), 255);
}

TEST_F(ComposeTest, MaskRowsFollowTheStoredRowLengthOfNarrowImages) {
  // A 16-pixel row is stored in 4 bytes; the second stored row must be
  // drawn from byte 4, not from byte 2.
  Shape(16, 2);
  std::fill(mask_.begin(), mask_.begin() + 8, 0xFF);
  mask_[4] = 0x00;  // top row (stored second), x = 0..7 opaque
  pixels_[16 + 3] = 9;
  pixels_[16 + 9] = 9;
  Compose();
  EXPECT_EQ(At(3, 0), 9);
  EXPECT_EQ(At(9, 0), 255 ^ 9);
  EXPECT_EQ(At(3, 1), 255);
}

// The icon format's rule drawn the plain way, point by point through the
// kit: every clear mask bit of every stored row ANDed with 0, then every
// image pixel XORed in.
void ComposePointByPoint(const IconImage* image, const std::vector<uint8_t>& mask,
                         const std::vector<uint16_t>& pixels) {
  for (int r = 0; r < image->height; r++) {
    int y = image->height - 1 - r;
    for (int x = 0; x < 8 * image->and_row_bytes; x++) {
      uint8_t byte = mask[r * image->and_row_bytes + x / 8];
      if (((byte >> (7 - x % 8)) & 1) == 0)
        DrawPoint(kModeAnd, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    for (int x = 0; x < image->width; x++)
      DrawPoint(kModeXor, static_cast<uint8_t>(pixels[r * image->width + x] & 0xFF),
                static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
}

// A screen whose pixels differ from their neighbours, so that a pixel
// combined with the wrong one, or left out, shows.
void FillNoise() {
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) SoftScreenState()->pixels[y][x] = static_cast<uint8_t>(x * 7 + y * 13);
}

// Sets the area the composition of image covers to the background.
void FillComposedArea(const IconImage* image) {
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < 8 * image->and_row_bytes; x++) SoftScreenState()->pixels[y][x] = 255;
}

// Whatever the screen held, the composed area is what point-by-point
// drawing leaves over the background, and nothing beside it changes.
TEST_F(ComposeTest, RowsLeaveTheScreenThatPointByPointDrawingLeaves) {
  const int sides[] = {1, 16, 24, 32, 33, 48, 64, 256};
  for (int side : sides) {
    SCOPED_TRACE(side);
    Shape(side, side);
    image_->width = image_->height = static_cast<int16_t>(side);
    for (int i = 0; i < image_->and_count; i++) mask_[i] = static_cast<uint8_t>(i * 37 + 5);
    // Pixel values above 255 too: only their low byte is drawn.
    for (int i = 0; i < side * side; i++) pixels_[i] = static_cast<uint16_t>(i * 131 + 7);
    FillNoise();
    FillComposedArea(image_.get());
    ComposePointByPoint(image_.get(), mask_, pixels_);
    std::vector<uint8_t> expected(&SoftScreenState()->pixels[0][0], &SoftScreenState()->pixels[0][0] + 640 * 480);
    FillNoise();
    Compose();
    ASSERT_EQ(0, memcmp(expected.data(), SoftScreenState()->pixels, expected.size()));
  }
}

TEST_F(ComposeTest, ErasingPutsBackTheBackgroundOfTheWholeScreen) {
  std::vector<uint8_t> background(640 * 480, 255);
  Shape(48, 40);
  std::fill(mask_.begin(), mask_.end(), 0x00);
  for (int i = 0; i < 48 * 40; i++) pixels_[i] = 1;
  Compose();
  ASSERT_EQ(At(63, 39), 0);  // the mask's fill bits reach x = 63
  EraseComposition(image_.get());
  EXPECT_EQ(0, memcmp(background.data(), SoftScreenState()->pixels, background.size()));
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 0; y < 64; y++) {
      for (int x = 0; x < 64; x++) {
        DrawPoint(kModeSet, static_cast<uint8_t>(x + 64 * (y % 4)), static_cast<int16_t>(x),
                  static_cast<int16_t>(y));
      }
    }
    memset(record_, 0xEE, sizeof record_);
  }
  uint8_t Pixel(int x, int y) const { return record_[4 + 32 * y + x]; }
  uint8_t record_[kIconRecordBytes];
};

TEST_F(CaptureTest, ThirtyTwoSquareIsCopiedAsIs) {
  CaptureIcon(32, 32, record_);
  EXPECT_EQ(record_[0], 0x1F);
  EXPECT_EQ(record_[1], 0x00);
  EXPECT_EQ(record_[2], 0x1F);
  EXPECT_EQ(record_[3], 0x00);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) ASSERT_EQ(Pixel(x, y), At(x, y)) << x << "," << y;
}

TEST_F(CaptureTest, OtherSizesAreScaledToThirtyTwo) {
  struct Case {
    int width, height;
    int (*column)(int);
    int (*row)(int);
  };
  const Case cases[] = {
      {16, 16, [](int i) { return i / 2; }, [](int i) { return i / 2; }},
      {48, 48, [](int i) { return i + i / 2; }, [](int i) { return i + i / 2; }},
      {32, 16, [](int i) { return i; }, [](int i) { return i / 2; }},
      {64, 64, [](int i) { return 2 * i + 1; }, [](int i) { return 2 * i + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CaptureIcon(static_cast<int16_t>(c.width), static_cast<int16_t>(c.height), record_);
    EXPECT_EQ(record_[0], 0x1F);
    EXPECT_EQ(record_[2], 0x1F);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        ASSERT_EQ(Pixel(x, y), At(c.column(x), c.row(y))) << x << "," << y;
  }
}

}  // namespace
