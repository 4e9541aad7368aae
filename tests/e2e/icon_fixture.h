// Small Windows icon files for the end-to-end runs: 1-, 4- and 8-bit images
// with a colour table, XOR rows and AND mask rows stored bottom up and
// padded to whole 32-bit words, in directory order.
#ifndef TESTS_E2E_ICON_FIXTURE_H
#define TESTS_E2E_ICON_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

struct FixtureImage {
  int width = 32;
  int height = 32;
  int bits = 4;
  std::vector<uint8_t> colours;      // red, green, blue per table entry
  std::vector<uint8_t> pixels;       // colour index per pixel, top row first
  std::vector<uint8_t> transparent;  // 1 where the AND mask is set
};

// A width x height image whose pixels and mask follow a pattern that
// differs with seed, so that every image of a file shows differently.
FixtureImage PatternImage(int width, int height, int bits, int seed);
// A 32x32 face on a transparent background: the screenshot for the docs.
FixtureImage FaceImage();

std::vector<uint8_t> IconFileBytes(const std::vector<FixtureImage>& images);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The file's bytes; empty when it is missing.
std::vector<uint8_t> ReadBytes(const std::string& path);

#endif
