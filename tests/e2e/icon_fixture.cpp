#include "tests/e2e/icon_fixture.h"

#include <cstdio>

namespace {

void PutLe16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

// Packs one value per pixel into rows of bits-wide fields, most significant
// first, bottom row first.
std::vector<uint8_t> PackRows(const std::vector<uint8_t>& values, int width, int height,
                              int bits) {
  const int row = RowBytes(width, bits);
  std::vector<uint8_t> out(static_cast<size_t>(row) * height, 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* stored = &out[static_cast<size_t>(height - 1 - y) * row];
    for (int x = 0; x < width; ++x) {
      const int bit = x * bits;
      const int shift = 8 - bits - bit % 8;
      const unsigned value = values[static_cast<size_t>(y) * width + x] & ((1u << bits) - 1);
      stored[bit / 8] = static_cast<uint8_t>(stored[bit / 8] | (value << shift));
    }
  }
  return out;
}

std::vector<uint8_t> ImageBytes(const FixtureImage& image) {
  const std::vector<uint8_t> xor_rows = PackRows(image.pixels, image.width, image.height,
                                                 image.bits);
  const std::vector<uint8_t> and_rows = PackRows(image.transparent, image.width,
                                                 image.height, 1);
  std::vector<uint8_t> out;
  PutLe32(out, 40);
  PutLe32(out, static_cast<uint32_t>(image.width));
  PutLe32(out, static_cast<uint32_t>(2 * image.height));
  PutLe16(out, 1);
  PutLe16(out, static_cast<unsigned>(image.bits));
  PutLe32(out, 0);
  PutLe32(out, static_cast<uint32_t>(xor_rows.size() + and_rows.size()));
  for (int i = 0; i < 4; ++i) PutLe32(out, 0);
  const size_t entries = size_t{1} << image.bits;
  for (size_t k = 0; k < entries; ++k) {
    const bool present = 3 * k + 2 < image.colours.size();
    out.push_back(present ? image.colours[3 * k + 2] : 0);  // blue, green, red
    out.push_back(present ? image.colours[3 * k + 1] : 0);
    out.push_back(present ? image.colours[3 * k + 0] : 0);
    out.push_back(0);
  }
  out.insert(out.end(), xor_rows.begin(), xor_rows.end());
  out.insert(out.end(), and_rows.begin(), and_rows.end());
  return out;
}

}  // namespace

FixtureImage PatternImage(int width, int height, int bits, int seed) {
  FixtureImage image;
  image.width = width;
  image.height = height;
  image.bits = bits;
  const int entries = 1 << bits;
  for (int k = 0; k < entries; ++k) {
    image.colours.push_back(static_cast<uint8_t>(k * 37 + seed * 90));
    image.colours.push_back(static_cast<uint8_t>(k * 71 + seed * 20));
    image.colours.push_back(static_cast<uint8_t>(255 - k * 13));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(static_cast<uint8_t>((x / 2 + y + seed * 3) % entries));
      image.transparent.push_back((x / 4 + y / 4 + seed) % 5 == 0 ? 1 : 0);
    }
  }
  return image;
}

FixtureImage FaceImage() {
  FixtureImage image;
  image.bits = 4;
  // black, yellow, white, red
  image.colours = {0, 0, 0, 255, 220, 0, 255, 255, 255, 220, 0, 0};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      const int r2 = dx * dx + dy * dy;
      uint8_t colour = 1;
      if (r2 > 30 * 30) colour = 0;                           // outline
      const int ex = (x < 16 ? 2 * x - 19 : 2 * x - 43), ey = 2 * y - 23;
      if (ex * ex + ey * ey <= 16) colour = 0;                // eyes
      const int mouth = dx * dx + (2 * y - 26) * (2 * y - 26);
      if (y >= 20 && mouth >= 14 * 14 && mouth <= 18 * 18) colour = 3;
      image.pixels.push_back(colour);
      image.transparent.push_back(r2 > 32 * 32 ? 1 : 0);
    }
  }
  return image;
}

std::vector<uint8_t> IconFileBytes(const std::vector<FixtureImage>& images) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const FixtureImage& image : images) bodies.push_back(ImageBytes(image));
  std::vector<uint8_t> out;
  PutLe16(out, 0);
  PutLe16(out, 1);
  PutLe16(out, static_cast<unsigned>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].width));
    out.push_back(static_cast<uint8_t>(images[i].height));
    out.push_back(static_cast<uint8_t>(images[i].bits >= 8 ? 0 : 1 << images[i].bits));
    out.push_back(0);
    PutLe16(out, 1);
    PutLe16(out, static_cast<unsigned>(images[i].bits));
    PutLe32(out, static_cast<uint32_t>(bodies[i].size()));
    PutLe32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const std::vector<uint8_t>& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}
