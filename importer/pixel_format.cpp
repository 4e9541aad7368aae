#include "importer/pixel_format.h"

#include "importer/fixed_palette.h"
#include "importer/icon_file.h"
#include "importer/true_colour.h"

namespace {

// One pixel of a stored row of an image with a colour table, given the
// table's entries already reduced to palette indices.
typedef uint16_t (*IndexedPixel)(const uint8_t* reduced, const uint8_t* row, int x);

// A 1-bit pixel is black or white, whatever the colour table says.
uint16_t OneBitPixel(const uint8_t*, const uint8_t* row, int x) {
  return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 63 : 0;
}

// The high nibble is the left pixel.
uint16_t FourBitPixel(const uint8_t* reduced, const uint8_t* row, int x) {
  uint8_t byte = row[x >> 1];
  uint8_t nibble = (x & 1) ? (byte & 15) : (byte >> 4);
  return reduced[nibble];
}

uint16_t EightBitPixel(const uint8_t* reduced, const uint8_t* row, int x) {
  return reduced[row[x]];
}

// The stored rows are whole, so every pixel of the image has its data; the
// fill at the end of each row is skipped. Each colour table entry is
// reduced once, not once per pixel that uses it. The pixel rule is a
// template argument so that it is inlined into the loop: a call per pixel
// costs the DOS build a few percent of its time per image.
template <IndexedPixel pixel>
void ReduceIndexedRows(IconImage* image, const uint8_t* reduced) {
  int width = image->width;
  int height = image->height;
  uint16_t* out = image->pixels;
  for (int r = 0; r < height; r++) {
    const uint8_t* row = image->xor_bytes + r * image->xor_row_bytes;
    for (int x = 0; x < width; x++) *out++ = pixel(reduced, row, x);
  }
}

template <IndexedPixel pixel>
void ReduceIndexedImage(IconImage* image) {
  uint8_t reduced[kColourTableRoom];
  for (int i = 0; i < image->colour_count; i++) reduced[i] = ReduceQuad(&image->colour_table[i]);
  ReduceIndexedRows<pixel>(image, reduced);
}

void ReduceOneBitImage(IconImage* image) { ReduceIndexedRows<OneBitPixel>(image, nullptr); }


void ReduceTrueColourImage(IconImage* image) {
  ReduceTrueColourRows(image->xor_bytes, image->xor_count, image->info.biBitCount,
                       image->width, image->height, image->pixels, image->pixel_room);
}

void ReducePngImage(IconImage* image) {
  ReduceRgbaImage(image->xor_bytes, image->xor_count, image->width, image->height,
                  image->pixels, image->pixel_room, image->and_bytes, image->and_room);
}

const PixelFormat kBitmapFormats[] = {
    {1, 2, 1, ReduceOneBitImage, kMaskStored},
    {4, 16, 4, ReduceIndexedImage<FourBitPixel>, kMaskStored},
    {8, 256, 8, ReduceIndexedImage<EightBitPixel>, kMaskStored},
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
