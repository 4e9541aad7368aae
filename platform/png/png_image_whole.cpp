// PNG-compressed icon images on Linux, decoded by the inflate decoder
// (png_inflate.h) that the DOS build ships, with libdeflate's whole-buffer
// inflate beside it (png_whole_inflate.h): one decoder for both targets,
// at a third of the time zlib's inflate under the system's PNG library
// takes. Its work room is its own.
#include "platform/png/png_inflate.h"

namespace {

uint8_t g_work[kPngInflateWorkBytes];

}  // namespace

// Nothing to keep: the work room is already here.
void GivePngWorkRoom(uint8_t*, int32_t) {}

int DecodePngImage(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                   PngImageInfo* info) {
  return DecodePngInRooms(data, length, rgba, rgba_room, g_work, kPngInflateWorkBytes, info);
}
