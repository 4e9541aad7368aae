// Hand-made icons with the images other programs write: 16-, 24- and
// 32-bit bitmaps and raw entries such as PNG data, for the cases the
// outside tools cannot make (16 bits, lying counts, damaged data).
#ifndef TESTS_IMAGE_FORMATS_FORMAT_ICON_H
#define TESTS_IMAGE_FORMATS_FORMAT_ICON_H

#include <cstdint>
#include <vector>

struct RawEntry {
  uint8_t width_byte;   // bWidth and bHeight as stored; 0 means 256
  uint8_t height_byte;
  int16_t bit_count;    // wBitCount
  std::vector<uint8_t> data;  // the image as stored at dwImageOffset
};

// ICONDIR, the entries and their data one after another.
std::vector<uint8_t> IconOf(const std::vector<RawEntry>& entries);

// A 16-, 24- or 32-bit bitmap image (info header, XOR rows, AND mask) from
// RGBA pixels, top row first. 16 bits keep the top five bits of each
// component; 32 bits store the alpha bytes as given. transparent holds one
// mask bit per pixel, top row first.
std::vector<uint8_t> TrueColourBitmap(int width, int height, int bits,
                                      const std::vector<uint8_t>& rgba,
                                      const std::vector<uint8_t>& transparent);

// How a bitmap of the later kinds is stored: the info header's size, its
// compression, the bitfields masks (red, green, blue, alpha; written inside
// a header of more than 40 bytes, else the first three after it when the
// compression is 3), the sizes biWidth and biHeight claim (-1: the image's
// own, twice the height), and whether the AND mask follows the pixels.
struct BitmapLayout {
  int32_t header_bytes = 40;
  int32_t compression = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  int32_t bi_width = -1;
  int32_t bi_height = -1;
  bool with_mask = true;
};

// A 16- or 32-bit image as TrueColourBitmap, laid out as layout says: with
// masks, each component keeps the top bits of its 8-bit value that its
// mask has room for.
std::vector<uint8_t> LayoutBitmap(int width, int height, int bits, const BitmapLayout& layout,
                                  const std::vector<uint8_t>& rgba,
                                  const std::vector<uint8_t>& transparent);

// A 4- or 8-bit bitmap with a colour table of colours.size() entries
// (red, green, blue each) and biClrUsed clr_used; pixels are table
// indices, top row first; the mask is all opaque.
std::vector<uint8_t> IndexedBitmap(int width, int height, int bits,
                                   const std::vector<std::vector<uint8_t>>& colours,
                                   int32_t clr_used, const std::vector<uint8_t>& pixels);

// The record pixtak must append for a composed width x height image (palette
// indices, top row first): the image scaled to 32x32 by the kit's
// ResizeBlock, with its 4-byte header.
std::vector<uint8_t> RecordOf(int width, int height, const std::vector<uint8_t>& composed);

#endif
