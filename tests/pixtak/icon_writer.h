// Builds the bytes of small Windows icon files for the importer's tests and
// the fuzzer's seeds: 1-, 4- and 8-bit images of any size, rows stored
// bottom up and filled to whole 32-bit words as the format has them.
#ifndef TESTS_PIXTAK_ICON_WRITER_H
#define TESTS_PIXTAK_ICON_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

struct TestColour {
  uint8_t red, green, blue;
};

struct TestImage {
  int width = 32;   // bWidth and bHeight as stored (0..255)
  int height = 32;
  int bits = 4;     // biBitCount
  std::vector<TestColour> colours;  // the colour table; missing entries black
  std::vector<uint8_t> pixels;      // colour index per pixel, top row first
  std::vector<uint8_t> transparent; // mask bit per pixel, top row first
  int32_t bi_width = -1;            // -1: width
  int32_t bi_height = -1;           // -1: 2 * height
  int32_t compression = 0;
  int32_t clr_used = 0;
  int16_t planes = 1;
  int16_t entry_bit_count = -1;     // wBitCount; -1: bits
  uint8_t colour_count_field = 0;   // bColorCount

  uint8_t PixelAt(int x, int y) const;
  bool TransparentAt(int x, int y) const;
};

// A width x height image with every pixel index 0 and the mask opaque.
TestImage MakeImage(int width, int height, int bits);

// The stored XOR rows and AND rows of one image, bottom row first.
std::vector<uint8_t> EncodeXor(const TestImage& image);
std::vector<uint8_t> EncodeMask(const TestImage& image);
// The BITMAPINFOHEADER, colour table, XOR rows and AND rows of one image.
std::vector<uint8_t> EncodeImage(const TestImage& image);

// A whole icon file: ICONDIR (type 1), the entries, the images one after
// another in directory order.
std::vector<uint8_t> WriteIcon(const std::vector<TestImage>& images, int16_t type = 1);

// Writes bytes to path; false when that fails.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

#endif
