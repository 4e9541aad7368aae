#include "pixtak/pixel_format.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_file.h"
#include "pixtak/true_colour.h"

namespace {

// A 1-bit pixel is black or white, whatever the colour table says.
uint16_t OneBitPixel(unsigned byte, int bit) {
  return static_cast<uint16_t>((0u - ((byte >> (7 - bit)) & 1u)) & 63u);
}

// One stored row of width pixels to palette indices, given the colour
// table's entries already reduced (unused for 1 bit). Each goes a stored
// byte at a time: eight 1-bit pixels, two 4-bit ones, the left one in the
// high bits.
typedef void (*RowReducer)(const uint8_t* row, int width, const uint8_t* reduced,
                           uint16_t* out);

void OneBitRow(const uint8_t* row, int width, const uint8_t*, uint16_t* out) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    unsigned byte = row[x >> 3];
    for (int bit = 0; bit < 8; bit++) out[x + bit] = OneBitPixel(byte, bit);
  }
  for (; x < width; x++) out[x] = OneBitPixel(row[x >> 3], x & 7);
}

void FourBitRow(const uint8_t* row, int width, const uint8_t* reduced, uint16_t* out) {
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    unsigned byte = row[x >> 1];
    out[x] = reduced[byte >> 4];
    out[x + 1] = reduced[byte & 15];
  }
  if (x < width) out[x] = reduced[row[x >> 1] >> 4];
}

void EightBitRow(const uint8_t* row, int width, const uint8_t* reduced, uint16_t* out) {
  for (int x = 0; x < width; x++) out[x] = reduced[row[x]];
}

// The stored rows are whole, so every pixel of the image has its data; the
// fill at the end of each row is skipped. Each colour table entry is
// reduced once, not once per pixel that uses it. The row rule is a
// template argument so that it is inlined into the loop over the rows.
template <RowReducer reduce_row>
void ReduceIndexedImage(IconImage* image) {
  uint8_t reduced[kColourTableRoom];
  for (int i = 0; i < image->colour_count; i++) reduced[i] = ReduceQuad(&image->colour_table[i]);
  int width = image->width;
  for (int r = 0; r < image->height; r++)
    reduce_row(image->xor_bytes + r * image->xor_row_bytes, width, reduced,
               image->pixels + r * width);
}

void ReduceTrueColourImage(IconImage* image) {
  ReduceTrueColourRows(image->xor_bytes, image->xor_count, image->info.biBitCount,
                       image->width, image->height, image->pixels, image->pixel_room);
}

void ReducePngImage(IconImage* image) {
  ReduceRgbaImage(image->xor_bytes, image->xor_count, image->width, image->height,
                  image->pixels, image->pixel_room, image->and_bytes, image->and_room);
}

const PixelFormat kBitmapFormats[] = {
    {1, 2, 1, ReduceIndexedImage<OneBitRow>, kMaskStored},
    {4, 16, 4, ReduceIndexedImage<FourBitRow>, kMaskStored},
    {8, 256, 8, ReduceIndexedImage<EightBitRow>, kMaskStored},
    {16, 0, 16, ReduceTrueColourImage, kMaskStored},
    {24, 0, 24, ReduceTrueColourImage, kMaskStored},
    {32, 0, 32, ReduceTrueColourImage, kMaskAlphaIfAny},
};

const PixelFormat kPngFormat = {0, 0, 32, ReducePngImage, kMaskAlpha};

}  // namespace

const PixelFormat* BitmapPixelFormat(int32_t bits) {
  for (const PixelFormat& format : kBitmapFormats)
    if (format.bits == bits) return &format;
  return nullptr;
}

const PixelFormat* PngPixelFormat(void) { return &kPngFormat; }
