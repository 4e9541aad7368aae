// The rooms of the PNG decoding check on the host: static arrays.
#include "tests/dos/programs/png_rooms.h"

#include "platform/png/png_inflate.h"

namespace {

enum { kDataBytes = 0x10000 };
uint8_t g_data[kDataBytes];
uint8_t g_rgba[kPngMaxPixelBytes];
uint8_t g_work[kPngInflateWorkBytes];

}  // namespace

int FindPngRooms(PngRooms* rooms) {
  rooms->data = g_data;
  rooms->data_bytes = kDataBytes;
  rooms->rgba = g_rgba;
  rooms->work = g_work;
  return 1;
}
