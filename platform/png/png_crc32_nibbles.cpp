// The CRC-32 of the DOS libraries as the host builds them: four bits at a
// time, from a 64-byte table. The DOS build has its own loop
// (platform/dos/png_crc32.cpp) over a table in its code segment.
#include "platform/png/png_whole_inflate.h"

uint32_t PngCrc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count) {
  static const uint32_t kNibble[16] = {
      0x00000000u, 0x1DB71064u, 0x3B6E20C8u, 0x26D930ACu, 0x76DC4190u, 0x6B6B51F4u,
      0x4DB26158u, 0x5005713Cu, 0xEDB88320u, 0xF00F9344u, 0xD6D6A3E8u, 0xCB61B38Cu,
      0x9B64C2B0u, 0x86D3D2D4u, 0xA00AE278u, 0xBDBDF21Cu};
  crc ^= 0xFFFFFFFFu;
  for (uint32_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    crc = (crc >> 4) ^ kNibble[crc & 15];
    crc = (crc >> 4) ^ kNibble[crc & 15];
  }
  return crc ^ 0xFFFFFFFFu;
}
