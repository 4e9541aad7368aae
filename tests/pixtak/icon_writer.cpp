#include "tests/pixtak/icon_writer.h"

#include <cstdio>

namespace {

void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

int TableLength(int bits) {
  if (bits == 1) return 2;
  if (bits == 4) return 16;
  return 256;
}

}  // namespace

uint8_t TestImage::PixelAt(int x, int y) const {
  size_t n = static_cast<size_t>(y) * width + x;
  return n < pixels.size() ? pixels[n] : 0;
}

bool TestImage::TransparentAt(int x, int y) const {
  size_t n = static_cast<size_t>(y) * width + x;
  return n < transparent.size() && transparent[n] != 0;
}

TestImage MakeImage(int width, int height, int bits) {
  TestImage image;
  image.width = width;
  image.height = height;
  image.bits = bits;
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  image.transparent.assign(static_cast<size_t>(width) * height, 0);
  return image;
}

std::vector<uint8_t> EncodeXor(const TestImage& image) {
  int row_bytes = RowBytes(image.width, image.bits);
  std::vector<uint8_t> out;
  for (int y = image.height - 1; y >= 0; y--) {
    std::vector<uint8_t> row(row_bytes, 0);
    for (int x = 0; x < image.width; x++) {
      uint8_t p = image.PixelAt(x, y);
      if (image.bits == 1) {
        if (p & 1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      } else if (image.bits == 4) {
        row[x / 2] |= static_cast<uint8_t>((x % 2) ? (p & 15) : ((p & 15) << 4));
      } else {
        row[x] = p;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> EncodeMask(const TestImage& image) {
  int row_bytes = RowBytes(image.width, 1);
  std::vector<uint8_t> out;
  for (int y = image.height - 1; y >= 0; y--) {
    std::vector<uint8_t> row(row_bytes, 0);
    for (int x = 0; x < image.width; x++) {
      if (image.TransparentAt(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> EncodeImage(const TestImage& image) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> xor_rows = EncodeXor(image);
  std::vector<uint8_t> mask_rows = EncodeMask(image);
  Put32(out, 40);
  Put32(out, image.bi_width >= 0 ? image.bi_width : image.width);
  Put32(out, image.bi_height >= 0 ? image.bi_height : 2 * image.height);
  Put16(out, image.planes);
  Put16(out, image.bits);
  Put32(out, image.compression);
  Put32(out, static_cast<int32_t>(xor_rows.size() + mask_rows.size()));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, image.clr_used);
  Put32(out, 0);
  for (int k = 0; k < TableLength(image.bits); k++) {
    TestColour c = k < static_cast<int>(image.colours.size()) ? image.colours[k]
                                                              : TestColour{0, 0, 0};
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  out.insert(out.end(), xor_rows.begin(), xor_rows.end());
  out.insert(out.end(), mask_rows.begin(), mask_rows.end());
  return out;
}

std::vector<uint8_t> WriteIcon(const std::vector<TestImage>& images, int16_t type) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const TestImage& image : images) bodies.push_back(EncodeImage(image));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<int>(images.size()));
  int32_t offset = 6 + 16 * static_cast<int32_t>(images.size());
  for (size_t i = 0; i < images.size(); i++) {
    const TestImage& image = images[i];
    out.push_back(static_cast<uint8_t>(image.width));
    out.push_back(static_cast<uint8_t>(image.height));
    out.push_back(image.colour_count_field);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, image.entry_bit_count >= 0 ? image.entry_bit_count : image.bits);
    Put32(out, static_cast<int32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<int32_t>(bodies[i].size());
  }
  for (const std::vector<uint8_t>& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}
