// The 5-5-5 rule, the rewriting of bitfields rows and the test for alpha. Sizes are checked
// by division before any product is formed, so that no count overflows
// whatever the header says.
#include "pixtak/true_colour.h"

namespace {

// True when count items of item_bytes each fit within room bytes.
bool FitsRoom(int32_t count, int32_t item_bytes, int32_t room) {
  return count >= 0 && item_bytes > 0 && room >= 0 && count <= room / item_bytes;
}

bool SizePositive(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kWidestPaddedRow;
}

// One component of a bitfields pixel: where its mask lies and how to widen
// it to 8 bits.
struct Component {
  uint32_t mask;
  int shift;     // the mask's lowest set bit
  int drop;      // low bits dropped from a mask wider than 8 bits
  uint32_t top;  // the largest value after the drop: 2^bits - 1
};

Component ComponentOf(uint32_t mask) {
  Component c = {mask, 0, 0, 0};
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1u) == 0) c.shift++;
  int high = 31;
  while (((mask >> high) & 1u) == 0) high--;
  int bits = high - c.shift + 1;
  c.drop = bits > 8 ? bits - 8 : 0;
  c.top = (1u << (bits - c.drop)) - 1u;
  return c;
}

uint8_t ComponentValue(const Component& c, uint32_t pixel) {
  if (c.top == 0) return 0;
  uint32_t value = ((pixel & c.mask) >> c.shift) >> c.drop;
  return static_cast<uint8_t>((value * 255u + c.top / 2) / c.top);
}

}  // namespace

bool NormaliseBitfieldRows(uint8_t* xor_bytes, int32_t xor_count, int32_t bits_per_pixel,
                          int32_t width, int32_t height, const BitfieldMasks* masks) {
  if ((bits_per_pixel != 16 && bits_per_pixel != 32) || !SizePositive(width, height)) return false;
  int32_t row_bytes = PaddedRowBytes(width, bits_per_pixel);
  if (!FitsRoom(height, row_bytes, xor_count)) return false;
  Component parts[4];
  for (int k = 0; k < 4; k++) parts[k] = ComponentOf(masks->mask[k]);
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* pixel = xor_bytes + r * row_bytes;
    for (int32_t x = 0; x < width; ++x) {
      if (bits_per_pixel == 16) {
        uint32_t word = pixel[0] | (pixel[1] << 8);
        uint32_t plain = static_cast<uint32_t>(ComponentValue(parts[0], word) >> 3) << 10 |
                         static_cast<uint32_t>(ComponentValue(parts[1], word) >> 3) << 5 |
                         static_cast<uint32_t>(ComponentValue(parts[2], word) >> 3);
        pixel[0] = static_cast<uint8_t>(plain);
        pixel[1] = static_cast<uint8_t>(plain >> 8);
        pixel += 2;
      } else {
        uint32_t word = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16) |
                        (static_cast<uint32_t>(pixel[3]) << 24);
        pixel[0] = ComponentValue(parts[2], word);
        pixel[1] = ComponentValue(parts[1], word);
        pixel[2] = ComponentValue(parts[0], word);
        pixel[3] = ComponentValue(parts[3], word);
        pixel += 4;
      }
    }
  }
  return true;
}

uint8_t ReduceRgb555(uint16_t pixel) {
  uint8_t red = static_cast<uint8_t>(((pixel >> 10) & 31) << 3);
  uint8_t green = static_cast<uint8_t>(((pixel >> 5) & 31) << 3);
  uint8_t blue = static_cast<uint8_t>((pixel & 31) << 3);
  return ReduceRgb(red, green, blue);
}

bool HasAlpha(const uint8_t* xor_bytes, int32_t xor_count, int32_t width,
             int32_t height) {
  if (!SizePositive(width, height)) return false;
  int32_t row_bytes = PaddedRowBytes(width, 32);
  if (!FitsRoom(height, row_bytes, xor_count)) return false;
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* row = xor_bytes + r * row_bytes;
    for (int32_t x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 0) return true;
  }
  return false;
}
