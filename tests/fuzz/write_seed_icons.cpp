// Writes the fuzzer's seed icons into the directory named on the command
// line: small 1-, 4- and 8-bit images of the usual sizes, alone and
// together, with a mask and with bytes after the last image.
#include "tests/pixtak/icon_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

TestImage Seed(int width, int height, int bits) {
  TestImage image = MakeImage(width, height, bits);
  int colours = bits == 1 ? 2 : 16;
  for (int k = 0; k < colours; k++)
    image.colours.push_back(TestColour{static_cast<uint8_t>(k * 17), static_cast<uint8_t>(255 - k * 9),
                                       static_cast<uint8_t>(k * 41)});
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      size_t n = static_cast<size_t>(y) * width + x;
      image.pixels[n] = static_cast<uint8_t>((x * 3 + y) % colours);
      image.transparent[n] = (x + y) % 7 == 0;
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: write_seed_icons DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  struct Named {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> trailing = WriteIcon({Seed(32, 32, 1)});
  trailing.insert(trailing.end(), 7, 0x5A);
  const Named seeds[] = {
      {"16x16-4bit.ico", WriteIcon({Seed(16, 16, 4)})},
      {"24x24-1bit.ico", WriteIcon({Seed(24, 24, 1)})},
      {"32x32-8bit.ico", WriteIcon({Seed(32, 32, 8)})},
      {"48x48-4bit.ico", WriteIcon({Seed(48, 48, 4)})},
      {"48x48-8bit.ico", WriteIcon({Seed(48, 48, 8)})},
      {"64x64-1bit.ico", WriteIcon({Seed(64, 64, 1)})},
      {"three-images.ico", WriteIcon({Seed(16, 16, 1), Seed(32, 32, 4), Seed(24, 24, 4)})},
      {"trailing-bytes.ico", trailing},
  };
  for (const Named& seed : seeds) {
    if (!WriteFileBytes(dir + "/" + seed.name, seed.bytes)) {
      fprintf(stderr, "cannot write %s\n", seed.name);
      return 1;
    }
  }
  return 0;
}
