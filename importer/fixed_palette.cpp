#include "importer/fixed_palette.h"

#include "importer/true_colour.h"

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
  return static_cast<uint8_t>(16 * (quad->rgbRed >> 6) + 4 * (quad->rgbGreen >> 6) +
                              (quad->rgbBlue >> 6));
}

// Pixel x of one stored XOR row, by the image's rule.
static uint16_t ReducePixel(const IconImage* image, const uint8_t* row, int x) {
  if (image->colour_count == 2) {
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 63 : 0;
  }
  if (image->colour_count == 16) {
    uint8_t byte = row[x >> 1];
    uint8_t nibble = (x & 1) ? (byte & 15) : (byte >> 4);
    return ReduceQuad(&image->colour_table[nibble]);
  }
  return ReduceQuad(&image->colour_table[row[x]]);
}

// 16-, 24- and 32-bit rows reduce pixel by pixel; a 32-bit image with any
// alpha then takes its mask from the alpha instead of the stored one.
static void ReduceTrueColour(IconImage* image) {
  int32_t bits = image->info.biBitCount;
  ReduceTrueColourRows(image->xor_bytes, image->xor_count, bits, image->width, image->height,
                       image->pixels, kPixelRoom);
  if (bits == 32 && HasAlpha(image->xor_bytes, image->xor_count, image->width, image->height))
    ApplyAlphaMask(image->xor_bytes, image->xor_count, image->width, image->height,
                   image->pixels, kPixelRoom, image->and_bytes, kAndRoom);
}

void ReduceColours(IconImage* image) {
  if (image->png) {
    ReduceRgbaImage(image->xor_bytes, image->xor_count, image->width, image->height,
                    image->pixels, kPixelRoom, image->and_bytes, kAndRoom);
    return;
  }
  if (image->colour_count == 0) {
    ReduceTrueColour(image);
    return;
  }
  int width = image->width;
  int height = image->height;
  for (int r = 0; r < height; r++) {
    const uint8_t* row = image->xor_bytes + r * image->xor_row_bytes;
    for (int x = 0; x < width; x++) {
      image->pixels[r * width + x] = ReducePixel(image, row, x);
    }
  }
}
