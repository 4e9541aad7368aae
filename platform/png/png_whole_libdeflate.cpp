// The PNG decoder's target services on Linux: libdeflate's CRC-32 and its
// inflate of a whole stream in one call, which takes a third of the time
// of zlib's row by row. Both rooms grow to the largest image met and are
// kept for the next one, so that an image costs no allocation.
#include "platform/png/png_whole_inflate.h"

#include <libdeflate.h>

#include <cstdlib>

namespace {

struct GrowingRoom {
  uint8_t* bytes;
  uint32_t size;
};

GrowingRoom g_raw;
GrowingRoom g_gathered;
libdeflate_decompressor* g_decompressor;

bool Grow(GrowingRoom* room, uint32_t bytes) {
  if (bytes <= room->size) return true;
  void* grown = realloc(room->bytes, bytes);
  if (grown == nullptr) return false;
  room->bytes = static_cast<uint8_t*>(grown);
  room->size = bytes;
  return true;
}

}  // namespace

uint32_t PngCrc32(const uint8_t* bytes, uint32_t count) {
  return libdeflate_crc32(0, bytes, count);
}

bool TakeWholeInflateRooms(uint32_t raw_bytes, uint32_t gathered_bytes, uint8_t** raw,
                           uint8_t** gathered) {
  if (g_decompressor == nullptr) g_decompressor = libdeflate_alloc_decompressor();
  if (g_decompressor == nullptr || !Grow(&g_raw, raw_bytes) ||
      !Grow(&g_gathered, gathered_bytes))
    return false;
  *raw = g_raw.bytes;
  if (gathered != nullptr) *gathered = g_gathered.bytes;
  return true;
}

// Paeth over RGBA pixels, the four lanes of a pixel at once in one vector:
// the distances and the choice as lane-wise selections.
typedef int32_t PixelLanes __attribute__((vector_size(16)));

bool UnpaethRgbaRow(uint8_t* row, const uint8_t* previous, uint32_t count) {
  PixelLanes left = {0, 0, 0, 0};
  PixelLanes up_left = {0, 0, 0, 0};
  for (uint32_t i = 0; i + 4 <= count; i += 4) {
    PixelLanes up = {previous[i], previous[i + 1], previous[i + 2], previous[i + 3]};
    PixelLanes raw = {row[i], row[i + 1], row[i + 2], row[i + 3]};
    PixelLanes to_left = up - up_left;
    PixelLanes to_up = left - up_left;
    PixelLanes to_up_left = to_left + to_up;
    to_left = to_left < 0 ? -to_left : to_left;
    to_up = to_up < 0 ? -to_up : to_up;
    to_up_left = to_up_left < 0 ? -to_up_left : to_up_left;
    PixelLanes nearer = to_up <= to_up_left ? up : up_left;
    PixelLanes nearest = ((to_left <= to_up) & (to_left <= to_up_left)) ? left : nearer;
    left = (raw + nearest) & 0xFF;
    up_left = up;
    for (int c = 0; c < 4; ++c) row[i + c] = static_cast<uint8_t>(left[c]);
  }
  return true;
}

bool InflateWholeStream(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes) {
  size_t taken = 0;
  // Without a place for the bytes given, libdeflate demands exactly
  // out_bytes.
  return libdeflate_zlib_decompress_ex(g_decompressor, in, in_bytes, out, out_bytes, &taken,
                                       nullptr) == LIBDEFLATE_SUCCESS;
}
