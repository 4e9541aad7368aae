#include "pixtak/fixed_palette.h"

#include "platform/graphics_kit.h"

enum { kRampLength = 32 };

// Which value each component of a ramp takes.
enum { kZero, kRising, kFalling };

struct Ramp {
  int first;
  int red, green, blue;
};

static const Ramp kRamps[6] = {
    {64, kZero, kZero, kRising},       {96, kRising, kRising, kRising},
    {128, kRising, kRising, kZero},    {160, kRising, kFalling, kRising},
    {192, kFalling, kFalling, kRising}, {224, kFalling, kRising, kRising},
};

static uint8_t RampValue(int rule, int k) {
  if (rule == kRising) return static_cast<uint8_t>((2 * k) & 0xFF);
  if (rule == kFalling) return static_cast<uint8_t>((-2 * k) & 0xFF);
  return 0;
}

void BuildFixedPalette(uint8_t* table) {
  for (int r = 0; r < 4; r++) {
    for (int g = 0; g < 4; g++) {
      for (int b = 0; b < 4; b++) {
        uint8_t* entry = table + 3 * (16 * r + 4 * g + b);
        entry[0] = static_cast<uint8_t>(21 * r);
        entry[1] = static_cast<uint8_t>(21 * g);
        entry[2] = static_cast<uint8_t>(21 * b);
      }
    }
  }
  for (int n = 0; n < 6; n++) {
    for (int k = 0; k < kRampLength; k++) {
      uint8_t* entry = table + 3 * (kRamps[n].first + k);
      entry[0] = RampValue(kRamps[n].red, k);
      entry[1] = RampValue(kRamps[n].green, k);
      entry[2] = RampValue(kRamps[n].blue, k);
    }
  }
}

void LoadFixedPalette(void) {
  uint8_t table[kPaletteBytes];
  BuildFixedPalette(table);
  SetPalette(table, 0, 255);
}

uint8_t ReduceQuad(const RGBQUAD* quad) {
  return ReduceRgb(quad->rgbRed, quad->rgbGreen, quad->rgbBlue);
}

void ReduceColourTable(const IconImage* image, uint8_t* reduced) {
  for (int16_t i = 0; i < image->colour_count; i++) reduced[i] = ReduceQuad(&image->colour_table[i]);
}
