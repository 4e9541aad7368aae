#include "pixtak/image_rooms.h"

#include "platform/large_memory.h"
#include "platform/png_image.h"

namespace {

ImageRooms g_rooms;
WholePngRooms g_png_rooms;
bool g_have_png_rooms;
bool g_ready;

// The platform's transfers into the block pass through this room of the
// program's own data (platform/large_memory.h).
uint8_t g_transfer_room[8 * 1024];

// The large rooms, laid out back to back in the platform's block: the RGBA
// rows, the PNG decoder's work room, then the PNG data, as much of the rest
// as the block gives (at least 16 KB, at most kLargestPngBytes).
const uint32_t kLargeRgbaBytes = kLargestRgbaBytes;
const uint32_t kLargeFixedBytes = kLargeRgbaBytes + kPngWorkRoomBytes;
const uint32_t kLeastPngBytes = 16 * 1024;

bool TakeLargeRooms(WholePngRooms* rooms) {
  LargeMemory block;
  if (!TakeLargeMemory(0, kLargeFixedBytes + kLeastPngBytes,
                       kLargeFixedBytes + kLargestPngBytes, &block))
    return false;
  uint8_t* at = block.start;
  rooms->rgba = at;
  rooms->rgba_room = kLargeRgbaBytes;
  at += kLargeRgbaBytes;
  GivePngWorkRoom(at, kPngWorkRoomBytes);
  at += kPngWorkRoomBytes;
  uint32_t png = block.bytes - kLargeFixedBytes;
  const uint32_t most = kLargestPngBytes;
  rooms->data = at;
  rooms->data_room = static_cast<int32_t>(png < most ? png : most);
  GiveTransferRoom(g_transfer_room, sizeof g_transfer_room);
  return true;
}

}  // namespace

const ImageRooms* ImageRoomsOfRun(void) {
  if (!g_ready) {
    g_rooms.max_side = kLargestImageSide;
    if (!kPngLargeRooms) {
      g_rooms.png_limit = kLargestPngBytes;
    } else {
      g_have_png_rooms = TakeLargeRooms(&g_png_rooms);
      g_rooms.png_limit = g_have_png_rooms ? g_png_rooms.data_room : 0;
    }
    g_ready = true;
  }
  return &g_rooms;
}

const WholePngRooms* WholePngRoomsOfRun(void) {
  ImageRoomsOfRun();
  return g_have_png_rooms ? &g_png_rooms : nullptr;
}
