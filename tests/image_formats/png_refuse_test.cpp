// The DOS build's PNG stand-in: it decodes nothing and says so.
#include "platform/png_image.h"

#include <gtest/gtest.h>

namespace {

TEST(PngRefuse, RefusesEveryPngAndKnowsOtherData) {
  uint8_t png[40] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  uint8_t bitmap[40] = {40, 0, 0, 0};
  uint8_t rgba[16];
  PngImageInfo info = {1, 1, 1, 1};
  EXPECT_EQ(kPngUnsupported, DecodePngImage(png, 40, rgba, sizeof rgba, &info));
  EXPECT_EQ(0, info.width);
  EXPECT_EQ(kPngNotPng, DecodePngImage(bitmap, 40, rgba, sizeof rgba, &info));
}

}  // namespace
