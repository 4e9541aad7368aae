// Writes the demo's icon file, e.g.
//   make_sample_icon samples/icons/menvox.ico
// Two images of a small menu window (title bar, four entries, the second
// one chosen) with transparent corners: 32x32 at 4 bits per pixel and
// 16x16 at 8 bits, which pixtak scales to 32x32.
#include <cstdio>

#include "tests/pixtak/icon_writer.h"

namespace {

const uint8_t kBlack = 0, kBlue = 1, kCyan = 2, kGrey = 3, kWhite = 4, kYellow = 5;

const std::vector<TestColour> kColours = {
    {0, 0, 0}, {0, 0, 170}, {0, 170, 170}, {85, 85, 85}, {255, 255, 255}, {255, 255, 85}};

// The picture at size side (16 or 32), one unit being side / 16 pixels.
TestImage MenuWindow(int side, int bits) {
  TestImage image = MakeImage(side, side, bits);
  image.colours = kColours;
  image.transparent.assign(side * side, 0);
  const int unit = side / 16;
  for (int y = 0; y < side; y++) {
    for (int x = 0; x < side; x++) {
      const int ux = x / unit, uy = y / unit;
      const bool edge = ux == 0 || uy == 0 || ux == 15 || uy == 15;
      const bool corner = (ux == 0 || ux == 15) && (uy == 0 || uy == 15);
      uint8_t colour = kWhite;
      if (edge) {
        colour = kBlack;
      } else if (uy <= 3) {
        colour = (uy == 2 && ux >= 2 && ux <= 4) ? kYellow : kBlue;
      } else if (uy >= 6 && uy <= 12 && uy % 2 == 0) {
        const bool chosen = uy == 8;
        if (chosen) colour = kCyan;
        if (ux >= 3 && ux <= 12 - (uy / 2) % 3) colour = chosen ? kBlue : kGrey;
      }
      image.pixels[y * side + x] = corner ? kBlack : colour;
      image.transparent[y * side + x] = corner ? 1 : 0;
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: make_sample_icon FILE.ico\n", stderr);
    return 2;
  }
  if (!WriteFileBytes(argv[1], WriteIcon({MenuWindow(32, 4), MenuWindow(16, 8)}))) {
    fprintf(stderr, "make_sample_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
