/*
 * Finds a bitmap's format by a linear search on its depth.
 */
#include "pixtak/pixel_format.h"

namespace {

const PixelFormat kBitmapFormats[] = {
    {1, 2, 1, kMaskStored},
    {4, 16, 4, kMaskStored},
    {8, 256, 8, kMaskStored},
    {16, 0, 16, kMaskStored},
    {24, 0, 24, kMaskStored},
    {32, 0, 32, kMaskAlphaIfAny},
};

// Kept out of the searched table, so a bitmap depth of 0 yields nullptr, not this.
const PixelFormat kPngFormat = {0, 0, 32, kMaskAlpha};

}  // namespace

const PixelFormat* BitmapPixelFormat(int32_t bits) {
  for (const PixelFormat& format : kBitmapFormats)
    if (format.bits == bits) return &format;
  return nullptr;
}

const PixelFormat* PngPixelFormat(void) { return &kPngFormat; }
