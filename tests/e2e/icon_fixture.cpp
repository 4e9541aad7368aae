#include "tests/e2e/icon_fixture.h"

TestImage PatternImage(int width, int height, int bits, int seed) {
  TestImage image;
  image.width = width;
  image.height = height;
  image.bits = bits;
  const int entries = 1 << bits;
  image.colour_count_field = static_cast<uint8_t>(bits >= 8 ? 0 : entries);
  for (int k = 0; k < entries; ++k) {
    image.colours.push_back({static_cast<uint8_t>(k * 37 + seed * 90),
                             static_cast<uint8_t>(k * 71 + seed * 20),
                             static_cast<uint8_t>(255 - k * 13)});
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(static_cast<uint8_t>((x / 2 + y + seed * 3) % entries));
      image.transparent.push_back((x / 4 + y / 4 + seed) % 5 == 0 ? 1 : 0);
    }
  }
  return image;
}

TestImage FaceImage() {
  TestImage image;
  image.bits = 4;
  image.colour_count_field = 16;
  // black, yellow, white, red
  image.colours = {{0, 0, 0}, {255, 220, 0}, {255, 255, 255}, {220, 0, 0}};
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
