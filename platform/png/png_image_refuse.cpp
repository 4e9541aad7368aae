// PNG-compressed icon images in a build without a decoder: refused, and the
// importer says so. The host tests of the DOS build's small rooms link it.
#include "platform/png_image.h"

#include <cstring>

int DecodePngImage(const uint8_t* data, int32_t length, uint8_t* rgba,
                   int32_t rgba_room, PngImageInfo* info) {
  (void)rgba;
  (void)rgba_room;
  memset(info, 0, sizeof *info);
  if (data == nullptr || length < kPngSignatureBytes || !IsPngSignature(data))
    return kPngNotPng;
  return kPngUnsupported;
}

// Nothing to keep: this decoder needs no work room.
void GivePngWorkRoom(uint8_t*, int32_t) {}
