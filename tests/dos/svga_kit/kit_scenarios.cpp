#include "tests/dos/svga_kit/kit_scenarios.h"

#include "platform/graphics_kit.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const int16_t kModes[] = {0, 1, 2, 3, 4, 5, -1, 255};

// A w x h block whose pixels differ from their neighbours, so that a
// shifted or clipped copy shows.
std::vector<uint8_t> PatternBlock(int w, int h, int seed) {
  std::vector<uint8_t> block(4 + (size_t)w * h);
  block[0] = (uint8_t)((w - 1) & 0xFF);
  block[1] = (uint8_t)((w - 1) >> 8);
  block[2] = (uint8_t)((h - 1) & 0xFF);
  block[3] = (uint8_t)((h - 1) >> 8);
  for (int i = 0; i < w * h; ++i) block[4 + i] = (uint8_t)(i * 7 + seed);
  return block;
}

void PointsInEveryMode() {
  FillDisplay(0x3C);
  for (int m = 0; m < 8; ++m) {
    for (int i = 0; i < 64; ++i) {
      DrawPoint(kModes[m], (uint8_t)(i * 5 + 1), (int16_t)(10 + i),
                (int16_t)(10 + 3 * m));
    }
  }
  // A row across the first bank border (address 65536 is row 102, x 256).
  for (int x = 0; x < 640; ++x) DrawPoint(2, (uint8_t)x, (int16_t)x, 102);
  const int16_t outside[][2] = {{-1, 0},     {640, 0},      {0, -1},
                                {0, 480},    {-32768, 5},   {5, 32767},
                                {32767, -32768}};
  for (const auto& p : outside) DrawPoint(1, 0x99, p[0], p[1]);
  DrawPoint(1, 0x01, 0, 0);
  DrawPoint(1, 0x02, 639, 0);
  DrawPoint(1, 0x03, 0, 479);
  DrawPoint(1, 0x04, 639, 479);
}

void BoxesInEveryShape() {
  FillDisplay(0x11);
  DrawBox(2, 0xFF, 10, 10, 100, 50);
  DrawBox(2, 0xF0, 200, 60, 120, 20);        // corners swapped
  DrawBox(2, 0x0F, 10, 100, 300, 100);       // one row
  DrawBox(2, 0x3C, 400, 5, 400, 300);        // one column
  DrawBox(2, 0x77, 500, 400, 500, 400);      // one pixel
  DrawBox(1, 0x22, -20, -20, 30, 30);        // off the top left
  DrawBox(1, 0x33, 600, 440, 700, 500);      // off the bottom right
  DrawBox(1, 0x44, -50, -50, -10, -10);      // wholly off screen
  DrawBox(2, 0x55, -32768, -32768, 32767, 32767);
  DrawBox(3, 0x81, 0, 100, 639, 105);        // across the bank border
  DrawBox(4, 0xC3, 5, 95, 634, 110);
  DrawBox(0, 0x00, 20, 20, 40, 40);
  DrawBox(1, 0x66, 0, 0, 639, 479);          // the screen's edge
}

void BlocksClippedAndCopied() {
  FillDisplay(0x20);
  std::vector<uint8_t> block = PatternBlock(40, 30, 3);
  const int16_t places[][2] = {{5, 5},     {-10, -7}, {620, 470},
                               {240, 95},  {-39, 200}, {639, 300},
                               {300, -29}, {300, 479}};
  for (int m = 0; m < 5; ++m) {
    for (const auto& p : places) {
      PutBlock(kModes[m], (int16_t)(p[0] + 45 * m * (p[0] > 0 && p[0] < 400)),
               p[1], block.data());
    }
  }
  // A block wider than the screen, and one with a negative width word.
  std::vector<uint8_t> wide = PatternBlock(700, 3, 9);
  PutBlock(1, -30, 400, wide.data());
  std::vector<uint8_t> empty = PatternBlock(1, 5, 0);
  empty[0] = 0xFF;
  empty[1] = 0xFF;
  PutBlock(1, 100, 100, empty.data());

  // Copies: a rectangle across the bank border taken and put elsewhere.
  std::vector<uint8_t> copy(4 + 71 * 41, 0);
  int ok = GetBlock(230, 90, 300, 130, copy.data());
  PutBlock(1, 400, 200, copy.data());
  DrawPoint(1, ok ? 0xAA : 0xBB, 420, 250);
  // Refused copies leave the header 0, 0: putting them back draws the one
  // pixel that was in the buffer before.
  const int16_t refused[][4] = {{-1, 0, 10, 10},  {0, -1, 10, 10},
                                {0, 0, 640, 10},  {0, 0, 10, 480},
                                {20, 0, 10, 10},  {0, 20, 10, 10}};
  int16_t x = 450;
  for (const auto& r : refused) {
    std::vector<uint8_t> failed(4 + 64, 0x77);
    int result = GetBlock(r[0], r[1], r[2], r[3], failed.data());
    PutBlock(1, x, 300, failed.data());
    DrawPoint(1, result ? 0xAA : 0xBB, x, 302);
    x = (int16_t)(x + 4);
  }
  std::vector<uint8_t> whole(4 + 640 * 480);
  GetBlock(0, 0, 639, 479, whole.data());
  PutBlock(2, 3, 2, whole.data());
}

void TextCellsClippedAndCut() {
  FillDisplay(200);
  std::string all;
  for (int c = 1; c < 256; ++c) all += (char)c;
  DrawText(1, 0, 255, all.substr(0, 80).c_str(), 0, 0);
  DrawText(1, 15, 1, all.substr(80, 80).c_str(), 0, 15);
  DrawText(1, 0x30, 0x03, all.substr(160).c_str(), 0, 30);
  DrawText(2, 0xFF, 0x00, "XOR over the lines", 4, 8);
  DrawText(4, 0xF0, 0x0F, "AND text", 100, 20);
  DrawText(3, 0x81, 0x18, "OR text", 200, 25);
  DrawText(0, 1, 2, "mode 0 draws nothing", 300, 60);
  DrawText(1, 0, 255, "", 300, 80);
  DrawText(1, 9, 10, "Clipped on the left", -13, 60);
  DrawText(1, 9, 10, "Clipped on the right", 630 - 8 * 10, 80);
  DrawText(1, 9, 10, "Top", 300, -5);
  DrawText(1, 9, 10, "Bottom", 300, 470);
  // Glyphs in the colour of their ground, as blanks that erase a line's end.
  DrawText(1, 7, 7, "one colour", -13, 100);
  DrawText(2, 0x11, 0x11, "XOR in one colour", 600, 110);
  DrawText(1, 11, 12, "Across the bank border at row one hundred and two",
           150, 98);
  // 170 characters from x = -720: cell 160 would start at x = 560.
  std::string long_line;
  for (int i = 0; i < 170; ++i) long_line += (char)('A' + i % 26);
  DrawText(1, 0, 255, long_line.c_str(), -720, 200);
  DrawText(1, 0, 255, long_line.c_str(), -32768, 220);
  DrawText(1, 0, 255, long_line.c_str(), 32767, 240);
  DrawText(1, 0, 255, "y far below", 10, 32767);
  DrawText(1, 0, 255, "y far above", 10, -32768);
}

void PaletteRangesAndLevels() {
  uint8_t rgb[3 * 256];
  for (int i = 0; i < 3 * 256; ++i) rgb[i] = (uint8_t)(i * 37 + 0xC0);
  SetPalette(rgb, 0, 255);
  uint8_t other[3 * 256];
  memset(other, 0x15, sizeof other);
  SetPalette(other, 10, 5);
  SetPalette(other, -1, 3);
  SetPalette(other, 250, 256);
  SetPalette(other, 17, 17);
  SetPalette(other, 255, 255);
  FillDisplay(17);
}

// Refills in the colour of the last fill, after drawing by every route to
// video memory (the last refill's rows apart from the rest), each in rows of its own, some across the bank border at
// row 102 and some in the fill colour itself (which leaves its rows as
// they were): every pixel drawn is filled again, nothing else changes.
void RefillsAfterEveryKindOfDrawing() {
  FillDisplay(0);  // the mode set's own colour
  DrawPoint(1, 0x31, 5, 1);
  FillDisplay(5);
  DrawBox(1, 7, 0, 0, 639, 479);
  FillDisplay(5);
  DrawPoint(2, 0x40, 7, 3);
  DrawBox(1, 9, 100, 20, 140, 60);
  DrawBox(1, 5, 200, 64, 240, 70);
  DrawBox(2, 5, 300, 72, 340, 80);
  DrawText(1, 1, 2, "Across the bank border", 10, 95);
  DrawText(1, 1, 2, "right", 500, 97);
  DrawPoint(1, 0x44, 638, 130);
  DrawText(1, 5, 5, "in the fill colour", 10, 120);
  DrawText(2, 7, 8, "XOR", 10, 140);
  std::vector<uint8_t> row = PatternBlock(64, 1, 4);
  PutBlock(1, 30, 160, row.data());
  std::vector<uint8_t> right_end = PatternBlock(37, 1, 6);
  PutBlock(1, 601, 161, right_end.data());
  PutBlock(1, 600, 162, row.data());
  PutBlock(2, 30, 164, row.data());
  std::vector<uint8_t> block = PatternBlock(20, 30, 5);
  PutBlock(1, 400, 90, block.data());
  PutBlock(3, -5, 200, block.data());
  PutBlock(1, 630, 300, block.data());
  FillDisplay(5);
  DrawText(1, 3, 4, "after a refill", 300, 400);
  DrawPoint(1, 0x42, 639, 479);
  FillDisplay(5);
  DrawPoint(1, 0x41, 320, 240);
}

}  // namespace

const KitScenario kKitScenarios[] = {
    {"PointsInEveryMode", PointsInEveryMode},
    {"BoxesInEveryShape", BoxesInEveryShape},
    {"BlocksClippedAndCopied", BlocksClippedAndCopied},
    {"TextCellsClippedAndCut", TextCellsClippedAndCut},
    {"PaletteRangesAndLevels", PaletteRangesAndLevels},
    {"RefillsAfterEveryKindOfDrawing", RefillsAfterEveryKindOfDrawing},
};
const int kKitScenarioCount = sizeof kKitScenarios / sizeof kKitScenarios[0];

int RunKitScenario(int index) {
  int mode_set = SetMode640x480();
  uint8_t zeros[3 * 256] = {};
  SetPalette(zeros, 0, 255);
  kKitScenarios[index].run();
  return mode_set;
}
