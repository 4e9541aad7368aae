// PNG-compressed icon images under DOS, decoded by the inflate decoder
// (png_inflate.h) in the work room that the platform hands over once it
// has found memory for it (GivePngWorkRoom). Until then, or where there is
// none, every PNG image is refused as the build without a decoder does.
#include "platform/png/png_inflate.h"

#include <cstring>

namespace {

uint8_t* g_work = nullptr;
int32_t g_work_bytes = 0;

}  // namespace

void GivePngWorkRoom(uint8_t* work, int32_t bytes) {
  g_work = bytes >= kPngInflateWorkBytes ? work : nullptr;
  g_work_bytes = g_work != nullptr ? bytes : 0;
}

int DecodePngImage(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                   PngImageInfo* info) {
  if (g_work == nullptr) {
    memset(info, 0, sizeof *info);
    if (data == nullptr || length < kPngSignatureBytes || !IsPngSignature(data))
      return kPngNotPng;
    return kPngUnsupported;
  }
  return DecodePngInRooms(data, length, rgba, rgba_room, g_work, g_work_bytes, info);
}
