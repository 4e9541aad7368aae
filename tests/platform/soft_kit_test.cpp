// The software kit's drawing on its frame: modes, clipping, blocks, boxes,
// text cells, the colour registers and the mode switches.
#include "platform/graphics_kit.h"
#include "platform/common/font_8x14.h"
#include "platform/common/image_block.h"
#include "platform/soft_screen.h"
#include "tests/support/null_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class SoftKit : public ::testing::Test {
 protected:
  void SetUp() override {
    NullDisplayReset();
    FillDisplay(kBackground);
    memcpy(before_, Screen()->pixels, sizeof before_);
  }

  static SoftScreen* Screen() { return SoftScreenState(); }
  static uint8_t Pixel(int x, int y) { return Screen()->pixels[y][x]; }

  // Every pixel that differs from the frame as it was after SetUp, or the
  // last Snapshot.
  std::vector<std::pair<int, int>> ChangedPixels() const {
    std::vector<std::pair<int, int>> changed;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Pixel(x, y) != before_[y][x]) changed.push_back({x, y});
    return changed;
  }
  void Snapshot() { memcpy(before_, Screen()->pixels, sizeof before_); }

  static constexpr uint8_t kBackground = 0xCC;
  uint8_t before_[kScreenHeight][kScreenWidth];
};

// 0xCC combined with 0x0F by each mode; every value past 3 is AND.
struct ModeCase {
  int16_t mode;
  uint8_t expected;
};
const ModeCase kModes[] = {{0, 0xCC}, {1, 0x0F}, {2, 0xC3}, {3, 0xCF},
                           {4, 0x0C}, {5, 0x0C}, {-1, 0x0C}, {255, 0x0C}};

TEST_F(SoftKit, DrawPointCombinesByMode) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Screen()->pixels[10][20] = 0xCC;
    DrawPoint(c.mode, 0x0F, 20, 10);
    EXPECT_EQ(c.expected, Pixel(20, 10));
  }
}

TEST_F(SoftKit, PutBlockCombinesEveryPixelByMode) {
  uint8_t block[kBlockHeaderBytes + 4] = {1, 0, 1, 0, 0x0F, 0x0F, 0x0F, 0x0F};
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    FillDisplay(0xCC);
    PutBlock(c.mode, 100, 200, block);
    for (int y = 200; y <= 201; ++y)
      for (int x = 100; x <= 101; ++x) EXPECT_EQ(c.expected, Pixel(x, y));
    EXPECT_EQ(0xCC, Pixel(102, 200));
    EXPECT_EQ(0xCC, Pixel(100, 202));
  }
}

TEST_F(SoftKit, DrawPointOutsideTheScreenChangesNothing) {
  const int16_t outside[][2] = {{-1, 0},   {0, -1},    {640, 0},
                                {0, 480},  {-32768, 5}, {32767, 32767}};
  for (const auto& p : outside) DrawPoint(kModeSet, 1, p[0], p[1]);
  EXPECT_TRUE(ChangedPixels().empty());
  DrawPoint(kModeSet, 1, 639, 479);
  DrawPoint(kModeSet, 1, 0, 0);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {639, 479}}),
            ChangedPixels());
}

TEST_F(SoftKit, GetBlockCopiesRowsAndPutBlockPutsThemBack) {
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) Screen()->pixels[50 + y][60 + x] = 10 * y + x;
  uint8_t block[kBlockHeaderBytes + 12];
  ASSERT_EQ(1, GetBlock(60, 50, 63, 52, block));
  const uint8_t expected[] = {3, 0, 2, 0, 0, 1, 2, 3, 10, 11, 12, 13,
                              20, 21, 22, 23};
  EXPECT_EQ(0, memcmp(expected, block, sizeof expected));

  PutBlock(kModeSet, 300, 400, block);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(10 * y + x, Pixel(300 + x, 400 + y));
}

TEST_F(SoftKit, GetBlockOfTheWholeScreenAndOfOnePixel) {
  static uint8_t whole[kBlockHeaderBytes + kScreenWidth * kScreenHeight];
  Screen()->pixels[479][639] = 7;
  ASSERT_EQ(1, GetBlock(0, 0, 639, 479, whole));
  EXPECT_EQ(639, ReadBlockWord(whole, 0));
  EXPECT_EQ(479, ReadBlockWord(whole, 2));
  EXPECT_EQ(7, whole[sizeof whole - 1]);

  uint8_t one[kBlockHeaderBytes + 1];
  ASSERT_EQ(1, GetBlock(639, 479, 639, 479, one));
  EXPECT_EQ(0, memcmp("\0\0\0\0\x07", one, 5));
}

TEST_F(SoftKit, GetBlockRefusalLeavesTheEmptyHeaderAndNoPixels) {
  const int16_t corners[][4] = {
      {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480},
      {11, 0, 10, 10}, {0, 11, 10, 10}, {700, 0, 800, 10}};
  for (const auto& c : corners) {
    SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]) + " " +
                 std::to_string(c[2]) + "," + std::to_string(c[3]));
    uint8_t block[16];
    memset(block, 0xEE, sizeof block);
    EXPECT_EQ(0, GetBlock(c[0], c[1], c[2], c[3], block));
    EXPECT_EQ(0, ReadBlockWord(block, 0));
    EXPECT_EQ(0, ReadBlockWord(block, 2));
    for (size_t i = kBlockHeaderBytes; i < sizeof block; ++i)
      ASSERT_EQ(0xEE, block[i]);
  }
}

TEST_F(SoftKit, PutBlockIsClippedAtEveryEdge) {
  // A 4x4 block whose pixels hold 1 + their index, put so that only some
  // of it lands on the screen.
  uint8_t block[kBlockHeaderBytes + 16];
  WriteBlockSize(block, 4, 4);
  for (int i = 0; i < 16; ++i) block[kBlockHeaderBytes + i] = (uint8_t)(1 + i);

  struct Case {
    int16_t x, y;
    std::vector<std::pair<int, int>> drawn;  // the pixels that must change
  } cases[] = {
      {638, 478, {{638, 478}, {639, 478}, {638, 479}, {639, 479}}},
      {-3, -3, {{0, 0}}},
      {-4, 10, {}},
      {-32768, -32768, {}},
      {32767, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    FillDisplay(kBackground);
    PutBlock(kModeSet, c.x, c.y, block);
    auto changed = ChangedPixels();
    std::sort(changed.begin(), changed.end());
    auto expected = c.drawn;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, changed);
    for (const auto& p : changed) {
      int column = p.first - c.x, row = p.second - c.y;
      EXPECT_EQ(1 + row * 4 + column, Pixel(p.first, p.second));
    }
  }
}

// The outline of the box with these corners, as the set of its pixels.
std::vector<std::pair<int, int>> Outline(int x1, int y1, int x2, int y2) {
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  std::vector<std::pair<int, int>> pixels;
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, kScreenWidth - 1); ++x)
      if (x == left || x == right || y == top || y == bottom)
        pixels.push_back({x, y});
  std::sort(pixels.begin(), pixels.end());
  return pixels;
}

// Under XOR a pixel drawn twice goes back to the background, so the
// changed pixels are exactly the outline only if each was drawn once.
TEST_F(SoftKit, DrawBoxDrawsEachOutlinePixelOnce) {
  const int16_t boxes[][4] = {
      {302, 302, 337, 337},  // the question screen's box
      {337, 337, 302, 302},  // corners swapped
      {50, 20, 10, 40},      // other diagonal
      {10, 100, 90, 100},    // one row
      {10, 100, 10, 190},    // one column
      {5, 5, 5, 5},          // one pixel
      {10, 10, 11, 11},      // 2x2: all corners
      {-5, -5, 10, 10},      // clipped top and left
      {630, 470, 700, 500},  // clipped right and bottom
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(std::to_string(b[0]) + "," + std::to_string(b[1]) + " " +
                 std::to_string(b[2]) + "," + std::to_string(b[3]));
    FillDisplay(kBackground);
    DrawBox(kModeXor, 0xFF, b[0], b[1], b[2], b[3]);
    auto changed = ChangedPixels();
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(Outline(b[0], b[1], b[2], b[3]), changed);
    for (const auto& p : changed)
      ASSERT_EQ(kBackground ^ 0xFF, Pixel(p.first, p.second));
  }
}

bool GlyphBit(unsigned char c, int column, int row) {
  return (kFont8x14[c][row] >> (7 - column)) & 1;
}

TEST_F(SoftKit, DrawTextFillsEachCellWithForegroundAndBackground) {
  DrawText(kModeSet, 1, 2, "Ag", 100, 50);
  for (int i = 0; i < 2; ++i) {
    unsigned char c = "Ag"[i];
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int column = 0; column < kGlyphWidth; ++column)
        ASSERT_EQ(GlyphBit(c, column, row) ? 1 : 2,
                  Pixel(100 + 8 * i + column, 50 + row))
            << "character " << i << " cell pixel " << column << "," << row;
  }
  EXPECT_EQ(2u * kGlyphWidth * kGlyphHeight, ChangedPixels().size());
}

TEST_F(SoftKit, DrawTextUsesTheModeLikePutBlock) {
  DrawText(kModeXor, 0x0F, 0xF0, "Hi", 10, 10);
  EXPECT_EQ(2u * kGlyphWidth * kGlyphHeight, ChangedPixels().size());
  DrawText(kModeXor, 0x0F, 0xF0, "Hi", 10, 10);
  EXPECT_TRUE(ChangedPixels().empty());
  DrawText(kModeNone, 1, 2, "Hi", 10, 10);
  EXPECT_TRUE(ChangedPixels().empty());
}

TEST_F(SoftKit, DrawTextDrawsNothingForEmptyText) {
  int presents = NullDisplayGetCounts().presents;
  DrawText(kModeSet, 1, 2, "", 10, 10);
  EXPECT_TRUE(ChangedPixels().empty());
  EXPECT_EQ(presents, NullDisplayGetCounts().presents);
}

TEST_F(SoftKit, DrawTextStopsAfter160Characters) {
  // From x = -1000, character 159 covers x 272..279 and character 160
  // would begin at 280.
  std::string text(170, 'M');
  DrawText(kModeSet, 1, 2, text.c_str(), -1000, 100);
  for (int y = 100; y < 100 + kGlyphHeight; ++y) {
    for (int x = 272; x < 280; ++x)
      EXPECT_EQ(GlyphBit('M', x - 272, y - 100) ? 1 : 2, Pixel(x, y));
    for (int x = 280; x < 400; ++x) ASSERT_EQ(kBackground, Pixel(x, y));
  }
}

TEST_F(SoftKit, DrawTextIsClippedAtTheScreenEdge) {
  DrawText(kModeSet, 1, 2, "W", 636, 470);
  EXPECT_EQ(4u * 10u, ChangedPixels().size());
}

// Text drawn the plain way, cell pixel by cell pixel through DrawPoint,
// which clips and combines each pixel on its own: the glyph bit in the
// foreground, the rest of the cell in the background, at most 160 cells.
void DrawTextPointByPoint(int16_t mode, uint8_t fg, uint8_t bg, const std::string& text,
                          int x, int y) {
  size_t cells = std::min<size_t>(text.size(), 160);
  for (size_t i = 0; i < cells; ++i)
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int column = 0; column < kGlyphWidth; ++column) {
        long px = x + 8L * (long)i + column, py = (long)y + row;
        if (px < -32768 || px > 32767 || py < -32768 || py > 32767) continue;
        DrawPoint(mode, GlyphBit((unsigned char)text[i], column, row) ? fg : bg, (int16_t)px,
                  (int16_t)py);
      }
}

// A frame whose pixels differ from their neighbours.
void FillNoise() {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      SoftScreenState()->pixels[y][x] = (uint8_t)(x * 7 + y * 13);
}

TEST_F(SoftKit, DrawTextLeavesWhatDrawingPointByPointLeaves) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += (char)c;
  struct Case {
    int16_t mode;
    int x, y;
    size_t length;
  };
  const Case cases[] = {
      {1, 0, 0, 80},       {1, 10, 350, 35},    {1, 3, 466, 20},   {1, 5, -9, 40},
      {1, -13, 60, 30},    {1, 600, 80, 12},    {1, -1000, 200, 170}, {2, 100, 100, 50},
      {3, -5, 470, 90},    {4, 632, -3, 3},     {5, 200, 250, 255},  {1, 639, 479, 1},
  };
  std::vector<uint8_t> expected(sizeof Screen()->pixels);
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    std::string text = all.substr(0, c.length);
    FillNoise();
    DrawTextPointByPoint(c.mode, 0x0F, 0xF0, text, c.x, c.y);
    memcpy(expected.data(), Screen()->pixels, expected.size());
    FillNoise();
    DrawText(c.mode, 0x0F, 0xF0, text.c_str(), (int16_t)c.x, (int16_t)c.y);
    ASSERT_EQ(0, memcmp(expected.data(), Screen()->pixels, expected.size()));
  }
}

// Lines in turn in more colour pairs than the kit keeps glyph tables for,
// pairs coming back after others and pairs that differ in one colour
// only: each line as point by point drawing leaves it.
TEST_F(SoftKit, DrawTextInColourPairsTakingTurnsKeepsEachPairsColours) {
  const uint8_t pairs[][2] = {{1, 2}, {2, 1}, {1, 3}, {7, 2}, {9, 9}, {1, 2}, {200, 0},
                              {2, 1}, {0, 200}, {1, 3}, {1, 2}, {7, 2}};
  std::vector<uint8_t> expected(sizeof Screen()->pixels);
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < sizeof pairs / sizeof pairs[0]; ++i) {
      SCOPED_TRACE("pair " + std::to_string(i) + " of round " + std::to_string(round));
      int16_t y = (int16_t)(20 * i);
      FillNoise();
      DrawTextPointByPoint(kModeSet, pairs[i][0], pairs[i][1], "Ag 9", 40, y);
      memcpy(expected.data(), Screen()->pixels, expected.size());
      FillNoise();
      DrawText(kModeSet, pairs[i][0], pairs[i][1], "Ag 9", 40, y);
      ASSERT_EQ(0, memcmp(expected.data(), Screen()->pixels, expected.size()));
    }
  }
}

TEST(SoftKitFont, PrintableAsciiHasDistinctGlyphsAndSpaceIsBlank) {
  auto blank = [](unsigned char c) {
    for (int row = 0; row < kGlyphHeight; ++row)
      if (kFont8x14[c][row]) return false;
    return true;
  };
  EXPECT_TRUE(blank(' '));
  EXPECT_TRUE(blank(0));
  for (int c = 0x21; c <= 0x7E; ++c) {
    EXPECT_FALSE(blank((unsigned char)c)) << "character " << c;
    for (int d = 0x21; d < c; ++d)
      EXPECT_NE(0, memcmp(kFont8x14[c], kFont8x14[d], kGlyphHeight))
          << "characters " << c << " and " << d;
  }
}

TEST(SoftKitPalette, RegistersKeepTheLowSixBitsOfEntriesFirstToLast) {
  uint8_t rgb[768];
  for (int i = 0; i < 768; ++i) rgb[i] = (uint8_t)i;
  ASSERT_EQ(1, SetPalette(rgb, 0, 255));
  memset(rgb, 0, sizeof rgb);
  rgb[3 * 9] = 0x7F;  // 63
  rgb[3 * 9 + 1] = 0xC5;  // 5
  rgb[3 * 9 + 2] = 0x40;  // 0
  rgb[3 * 10] = 0x3F;
  ASSERT_EQ(1, SetPalette(rgb, 9, 10));
  SoftScreen* screen = SoftScreenState();
  EXPECT_EQ(63, screen->registers[9][0]);
  EXPECT_EQ(5, screen->registers[9][1]);
  EXPECT_EQ(0, screen->registers[9][2]);
  EXPECT_EQ(63, screen->registers[10][0]);
  // Entries outside first..last keep what the first call gave them.
  EXPECT_EQ((3 * 8) & 0x3F, screen->registers[8][0]);
  EXPECT_EQ((3 * 11) & 0x3F, screen->registers[11][0]);
  EXPECT_EQ((3 * 255 + 2) & 0x3F, screen->registers[255][2]);
}

TEST(SoftKitPalette, RangeOutside0To255OrReversedIsRefused) {
  uint8_t rgb[768];
  memset(rgb, 0x11, sizeof rgb);
  ASSERT_EQ(1, SetPalette(rgb, 0, 255));
  memset(rgb, 0x22, sizeof rgb);
  const int16_t ranges[][2] = {{-1, 5}, {6, 5}, {0, 256}, {256, 256},
                               {-32768, 32767}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(std::to_string(r[0]) + ".." + std::to_string(r[1]));
    EXPECT_EQ(0, SetPalette(rgb, r[0], r[1]));
    for (int entry = 0; entry < 256; ++entry)
      ASSERT_EQ(0x11, SoftScreenState()->registers[entry][1]);
  }
  EXPECT_EQ(1, SetPalette(rgb, 255, 255));
  EXPECT_EQ(0x22, SoftScreenState()->registers[255][1]);
}

TEST(SoftKitAdapter, DetectionAndMemoryFollowTheDisplay) {
  NullDisplayReset();
  EXPECT_NE(0, DetectAdapter());
  EXPECT_EQ(1024, VideoMemoryKB());
  NullDisplaySetAvailable(0);
  EXPECT_EQ(0, DetectAdapter());
  EXPECT_EQ(0, VideoMemoryKB());
  EXPECT_EQ(0, SetMode640x480());
  EXPECT_EQ(0, NullDisplayGetCounts().opens);
}

TEST(SoftKitAdapter, GraphicsModeOpensAndClearsTextModeCloses) {
  NullDisplayReset();
  FillDisplay(0x77);
  ASSERT_EQ(1, SetMode640x480());
  EXPECT_TRUE(NullDisplayIsOpen());
  EXPECT_NE(0, SoftScreenState()->graphics_mode);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(0, SoftScreenState()->pixels[y][x]);
  SetTextMode();
  EXPECT_FALSE(NullDisplayIsOpen());
  EXPECT_EQ(0, SoftScreenState()->graphics_mode);
  EXPECT_EQ(1, NullDisplayGetCounts().opens);
  EXPECT_EQ(1, NullDisplayGetCounts().closes);
}

TEST(SoftKitAdapter, ModeFailsWhenTheDisplayCannotOpen) {
  NullDisplayReset();
  SetTextMode();
  FillDisplay(0x77);
  NullDisplaySetOpenSucceeds(0);
  EXPECT_EQ(0, SetMode640x480());
  EXPECT_EQ(0, SoftScreenState()->graphics_mode);
  EXPECT_EQ(0x77, SoftScreenState()->pixels[0][0]);
}

// Drawing only changes the frame: the window is brought up to date when the
// program waits for a key, so no operation may hold drawing up by presenting.
TEST_F(SoftKit, DrawingNeverPresentsTheFrame) {
  uint8_t block[kBlockHeaderBytes + 1] = {0, 0, 0, 0, 1};
  uint8_t rgb[3] = {1, 2, 3};
  int presents = NullDisplayGetCounts().presents;
  SetPalette(rgb, 0, 0);
  FillDisplay(3);
  DrawPoint(kModeSet, 1, 1, 1);
  PutBlock(kModeSet, 0, 0, block);
  DrawBox(kModeSet, 1, 0, 0, 5, 5);
  DrawText(kModeSet, 1, 2, "x", 0, 0);
  EXPECT_EQ(presents, NullDisplayGetCounts().presents);
}

}  // namespace
