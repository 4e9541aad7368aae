// PNG-compressed icon images under DOS: refused. A 256x256 image needs
// 256 KB of RGBA pixels alone, beyond what the real-mode importer holds,
// so this build decodes none and the importer says so.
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
