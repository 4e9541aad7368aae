// Writes the window's icon table from a record that pixtak appended, so
// that the window shows the demo's icon exactly as the shell will:
//   pixtak --yes --entries 1 --library record.xx samples/icons/menvox.ico
//   make_window_icon record.xx > platform/sdl/window_icon.cpp
// Each palette index becomes the eight-bit colour the window shows for it;
// the background around the picture becomes transparent.
#include <cstdio>

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_window_icon RECORD-FILE\n");
    return 2;
  }
  FILE* in = std::fopen(argv[1], "rb");
  uint8_t record[kIconRecordBytes];
  if (in == nullptr || std::fread(record, 1, sizeof record, in) != sizeof record) {
    std::fprintf(stderr, "make_window_icon: cannot read a record from %s\n", argv[1]);
    return 1;
  }
  std::fclose(in);
  uint8_t palette[kPaletteBytes];
  BuildFixedPalette(palette);
  std::printf(
      "// The window's icon: the demo's 32x32 image as pixtak records it, each\n"
      "// pixel as red, green, blue, alpha. Written by tests/pixtak/make_window_icon.cpp.\n"
      "#include \"platform/sdl/window_icon.h\"\n\n"
      "const uint8_t kWindowIconRgba[kWindowIconSide * kWindowIconSide * 4] = {\n");
  for (int y = 0; y < 32; ++y) {
    std::printf("   ");
    for (int x = 0; x < 32; ++x) {
      const uint8_t index = record[4 + 32 * y + x];
      const uint8_t* rgb = palette + 3 * index;
      int alpha = index == kBackground ? 0 : 255;
      for (int c = 0; c < 3; ++c) {
        const unsigned v = rgb[c] & 63u;
        std::printf(" %u,", (v << 2) | (v >> 4));
      }
      std::printf(" %d,", alpha);
      if (x % 4 == 3 && x != 31) std::printf("\n   ");
    }
    std::printf("\n");
  }
  std::printf("};\n");
  return 0;
}
