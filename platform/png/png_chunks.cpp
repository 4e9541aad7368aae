#include "platform/png/png_chunks.h"

#include <cstring>

namespace {

int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

int DepthAllowed(int colour_type, int depth) {
  switch (colour_type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return 0;
  }
}

}  // namespace

uint32_t ReadPngWord(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

int CheckPngHeaderChunk(const uint8_t* data, int32_t length, PngImageInfo* info) {
  if (length < kPngSignatureBytes + kPngHeaderChunkBytes) return kPngTruncated;
  const uint8_t* chunk = data + kPngSignatureBytes;
  if (ReadPngWord(chunk) != 13 || memcmp(chunk + 4, "IHDR", 4) != 0) return kPngBadHeader;
  const uint8_t* fields = chunk + 8;
  uint32_t width = ReadPngWord(fields);
  uint32_t height = ReadPngWord(fields + 4);
  int depth = fields[8];
  int colour_type = fields[9];
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    return kPngBadHeader;
  if (!DepthAllowed(colour_type, depth)) return kPngBadHeader;
  if (fields[10] != 0 || fields[11] != 0 || fields[12] > 1) return kPngBadHeader;
  if (width > kPngMaxSide || height > kPngMaxSide) return kPngTooLarge;
  info->width = static_cast<int32_t>(width);
  info->height = static_cast<int32_t>(height);
  info->bits_per_pixel = static_cast<int16_t>(depth * ChannelsOf(colour_type));
  return kPngOk;
}

int BeginPngDecode(const uint8_t* data, int32_t length, int32_t rgba_room, PngImageInfo* header,
                   PngImageInfo* info) {
  memset(info, 0, sizeof *info);
  if (data == nullptr || length < kPngSignatureBytes || !IsPngSignature(data))
    return kPngNotPng;
  int result = CheckPngHeaderChunk(data, length, header);
  if (result != kPngOk) return result;
  if (rgba_room < 0 || header->width * header->height * 4 > rgba_room) return kPngNoRoom;
  return kPngOk;
}

int32_t PngDataBytes(const uint8_t* data, int32_t length) {
  int32_t at = kPngSignatureBytes;
  while (length - at >= kPngChunkFrameBytes) {
    uint32_t chunk = ReadPngWord(data + at);
    if (chunk > static_cast<uint32_t>(length - at - kPngChunkFrameBytes)) break;
    const uint8_t* type = data + at + 4;
    at += kPngChunkFrameBytes + static_cast<int32_t>(chunk);
    if (memcmp(type, "IEND", 4) == 0) return at;
  }
  return length;
}
