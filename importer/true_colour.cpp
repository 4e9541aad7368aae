// Reduction of 16-, 24- and 32-bit rows and of decoded RGBA pixels to the
// fixed palette, with the transparency that alpha gives. Sizes are checked
// by division before any product is formed, so that no count overflows
// whatever the header says.
#include "importer/true_colour.h"

namespace {

// 1 when count items of item_bytes each fit within room bytes.
int FitsRoom(int32_t count, int32_t item_bytes, int32_t room) {
  return count >= 0 && item_bytes > 0 && room >= 0 && count <= room / item_bytes;
}

int SizePositive(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kWidestPaddedRow;
}

// 1 when width * height entries fit room.
int PixelsFit(int32_t width, int32_t height, int32_t room) {
  return SizePositive(width, height) && FitsRoom(height, width, room);
}

uint8_t ReducePixel(const uint8_t* pixel, int32_t bits_per_pixel) {
  if (bits_per_pixel == 16)
    return ReduceRgb555(static_cast<uint16_t>(pixel[0] | (pixel[1] << 8)));
  return ReduceRgb(pixel[2], pixel[1], pixel[0]);
}

// The fill bits past the width are transparent, so drawing a whole stored
// mask row changes no pixel beside the image.
void StartMaskRow(uint8_t* row, int32_t row_bytes) {
  for (int32_t i = 0; i < row_bytes; ++i) row[i] = 0xFF;
}

void SetMaskBit(uint8_t* row, int32_t x, int transparent) {
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  if (transparent)
    row[x / 8] = static_cast<uint8_t>(row[x / 8] | bit);
  else
    row[x / 8] = static_cast<uint8_t>(row[x / 8] & ~bit);
}

}  // namespace

uint8_t ReduceRgb555(uint16_t pixel) {
  uint8_t red = static_cast<uint8_t>(((pixel >> 10) & 31) << 3);
  uint8_t green = static_cast<uint8_t>(((pixel >> 5) & 31) << 3);
  uint8_t blue = static_cast<uint8_t>((pixel & 31) << 3);
  return ReduceRgb(red, green, blue);
}

int IsTrueColourDepth(int32_t bits_per_pixel) {
  return bits_per_pixel == 16 || bits_per_pixel == 24 || bits_per_pixel == 32;
}

int ReduceTrueColourRows(const uint8_t* xor_bytes, int32_t xor_count,
                         int32_t bits_per_pixel, int32_t width, int32_t height,
                         uint16_t* pixels, int32_t pixel_room) {
  if (!IsTrueColourDepth(bits_per_pixel) || !PixelsFit(width, height, pixel_room))
    return 0;
  int32_t row_bytes = PaddedRowBytes(width, bits_per_pixel);
  if (!FitsRoom(height, row_bytes, xor_count)) return 0;
  int32_t pixel_bytes = bits_per_pixel / 8;
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = xor_bytes + r * row_bytes;
    uint16_t* out = pixels + r * width;
    for (int32_t x = 0; x < width; ++x) out[x] = ReducePixel(row + x * pixel_bytes, bits_per_pixel);
  }
  return 1;
}

int HasAlpha(const uint8_t* xor_bytes, int32_t xor_count, int32_t width,
             int32_t height) {
  if (!SizePositive(width, height)) return 0;
  int32_t row_bytes = PaddedRowBytes(width, 32);
  if (!FitsRoom(height, row_bytes, xor_count)) return 0;
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = xor_bytes + r * row_bytes;
    for (int32_t x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 0) return 1;
  }
  return 0;
}

int ApplyAlphaMask(const uint8_t* xor_bytes, int32_t xor_count, int32_t width,
                   int32_t height, uint16_t* pixels, int32_t pixel_room,
                   uint8_t* mask, int32_t mask_room) {
  if (!PixelsFit(width, height, pixel_room)) return 0;
  int32_t row_bytes = PaddedRowBytes(width, 32);
  int32_t mask_row_bytes = PaddedRowBytes(width, 1);
  if (!FitsRoom(height, row_bytes, xor_count) || !FitsRoom(height, mask_row_bytes, mask_room))
    return 0;
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = xor_bytes + r * row_bytes;
    uint8_t* mask_row = mask + r * mask_row_bytes;
    uint16_t* out = pixels + r * width;
    StartMaskRow(mask_row, mask_row_bytes);
    for (int32_t x = 0; x < width; ++x) {
      int transparent = row[x * 4 + 3] < kAlphaOpaqueFrom;
      SetMaskBit(mask_row, x, transparent);
      if (transparent) out[x] = 0;
    }
  }
  return 1;
}

int ReduceRgbaImage(const uint8_t* rgba, int32_t rgba_count, int32_t width,
                    int32_t height, uint16_t* pixels, int32_t pixel_room,
                    uint8_t* mask, int32_t mask_room) {
  if (!PixelsFit(width, height, pixel_room)) return 0;
  int32_t mask_row_bytes = PaddedRowBytes(width, 1);
  if (!FitsRoom(height, width * 4, rgba_count) || !FitsRoom(height, mask_row_bytes, mask_room))
    return 0;
  // The PNG's rows run top down; the composition takes the bottom row first.
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = rgba + (height - 1 - r) * width * 4;
    uint8_t* mask_row = mask + r * mask_row_bytes;
    uint16_t* out = pixels + r * width;
    StartMaskRow(mask_row, mask_row_bytes);
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* pixel = row + x * 4;
      int transparent = pixel[3] < kAlphaOpaqueFrom;
      SetMaskBit(mask_row, x, transparent);
      out[x] = transparent ? 0 : ReduceRgb(pixel[0], pixel[1], pixel[2]);
    }
  }
  return 1;
}
