// The PNG decoding check on the host: rooms in static arrays, no clock.
#include "tests/dos/programs/png_target.h"

#include "platform/png/png_inflate.h"

namespace {

enum { kDataBytes = 0x40000 };  // as the DOS build's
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

uint32_t ClockTicks() { return 0; }

void StartFineClock() {}
void StopFineClock() {}
uint32_t FineClocks() { return 0; }
