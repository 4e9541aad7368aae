// The PNG decoder's target services under DOS: no whole inflate (the
// image data goes row by row through the work room). Its CRC-32 lies
// beside this: png_crc32_nibbles.cpp on the host, platform/dos/png_crc32.cpp
// under DOS.
#include "platform/png/png_whole_inflate.h"

bool TakeWholeInflateRooms(uint32_t, uint32_t, uint8_t**, uint8_t**) { return false; }

bool InflateWholeStream(const uint8_t*, uint32_t, uint8_t*, uint32_t) { return false; }

uint32_t UnfilterWholeRgbaRows(uint8_t*, uint32_t, uint32_t) { return 0; }
