// DecodePngImage of the DOS build: the inflate decoder in the work room the
// platform hands over, and the refusal of every PNG image without one.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/png/png_inflate.h"
#include "platform/png_image.h"

namespace {

void PutWord(std::vector<uint8_t>* png, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) png->push_back(static_cast<uint8_t>(word >> shift));
}

void PutChunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  PutWord(png, static_cast<uint32_t>(data.size()));
  png->insert(png->end(), body.begin(), body.end());
  PutWord(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 2x1 RGB image: one orange pixel, one blue.
std::vector<uint8_t> TwoPixelPng() {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PutChunk(&png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 2, 0, 0, 0});
  uint8_t row[7] = {0, 255, 128, 0, 0, 64, 192};
  uLongf size = 64;
  std::vector<uint8_t> stream(size);
  EXPECT_EQ(Z_OK, compress(stream.data(), &size, row, sizeof row));
  stream.resize(size);
  PutChunk(&png, "IDAT", stream);
  PutChunk(&png, "IEND", {});
  return png;
}

TEST(PngWorkRoom, DecodesOnlyOnceARoomIsGiven) {
  std::vector<uint8_t> png = TwoPixelPng();
  int32_t length = static_cast<int32_t>(png.size());
  uint8_t rgba[8] = {};
  PngImageInfo info;
  EXPECT_EQ(kPngUnsupported, DecodePngImage(png.data(), length, rgba, sizeof rgba, &info));
  uint8_t bitmap[40] = {40};
  EXPECT_EQ(kPngNotPng, DecodePngImage(bitmap, sizeof bitmap, rgba, sizeof rgba, &info));

  std::vector<uint8_t> work(kPngInflateWorkBytes);
  GivePngWorkRoom(work.data(), kPngInflateWorkBytes - 1);
  EXPECT_EQ(kPngUnsupported, DecodePngImage(png.data(), length, rgba, sizeof rgba, &info))
      << "a room too small counts as none";

  GivePngWorkRoom(work.data(), kPngInflateWorkBytes);
  ASSERT_EQ(kPngOk, DecodePngImage(png.data(), length, rgba, sizeof rgba, &info));
  EXPECT_EQ(2, info.width);
  EXPECT_EQ(1, info.height);
  EXPECT_EQ(length, info.data_bytes);
  const uint8_t kExpected[8] = {255, 128, 0, 255, 0, 64, 192, 255};
  EXPECT_EQ(0, memcmp(kExpected, rgba, sizeof rgba));
  GivePngWorkRoom(nullptr, 0);
}

}  // namespace
