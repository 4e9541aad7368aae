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


// The record pixtak must append for a composed width x height image (palette
// indices, top row first): the image scaled to 32x32 by the kit's
// ResizeBlock, with its 4-byte header.
std::vector<uint8_t> RecordOf(int width, int height, const std::vector<uint8_t>& composed);

#endif
