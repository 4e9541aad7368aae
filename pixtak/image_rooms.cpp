#include "pixtak/image_rooms.h"

#include "platform/graphics_kit.h"
#include "platform/large_memory.h"
#include "platform/png_image.h"

namespace {

// An array cannot have 0 elements; without a PNG room it gets one byte
// that is never handed out.
enum { kPngArrayBytes = kPngDataRoom > 0 ? kPngDataRoom : 1 };

uint8_t g_xor_bytes[kImageXorRoom];
uint8_t g_and_bytes[kImageAndRoom];
uint16_t g_pixels[kImagePixelRoom];
uint8_t g_png_bytes[kPngArrayBytes];

ImageRooms g_rooms;
bool g_ready;

// The large rooms, laid out back to back in the platform's block: XOR rows
// or RGBA, pixel indices, AND mask, the PNG decoder's work room, then the
// PNG data, as much of the rest as the block gives (at least 16 KB, at
// most kLargestPngDataRoom). The heap gets an arena beside them for the
// block that scales the largest image (64 KB and its header).
const uint32_t kLargeXorBytes = kLargestRgbaBytes;
const uint32_t kLargePixelBytes = 2u * kLargestImagePixels;
const uint32_t kLargeAndBytes = PaddedRowBytes(kLargestImageSide, 1) * kLargestImageSide;
const uint32_t kLargeFixedBytes =
    kLargeXorBytes + kLargePixelBytes + kLargeAndBytes + kPngWorkRoomBytes;
const uint32_t kLeastPngBytes = 16 * 1024;
const uint32_t kScalingHeapBytes = 72 * 1024;
static_assert(kScalingHeapBytes >= kLargestImagePixels + kBlockHeaderBytes + 1024,
              "the heap arena holds the scaling block of the largest image");

bool TakeLargeRooms(ImageRooms* rooms) {
  LargeMemory block;
  if (!TakeLargeMemory(kScalingHeapBytes, kLargeFixedBytes + kLeastPngBytes,
                       kLargeFixedBytes + kLargestPngDataRoom, &block))
    return false;
  uint8_t* at = block.start;
  rooms->max_side = kLargestImageSide;
  rooms->xor_bytes = at;
  rooms->xor_room = kLargeXorBytes;
  at += kLargeXorBytes;
  rooms->pixels = reinterpret_cast<uint16_t*>(at);
  rooms->pixel_room = kLargestImagePixels;
  at += kLargePixelBytes;
  rooms->and_bytes = at;
  rooms->and_room = kLargeAndBytes;
  at += kLargeAndBytes;
  GivePngWorkRoom(at, kPngWorkRoomBytes);
  at += kPngWorkRoomBytes;
  uint32_t png = block.bytes - kLargeFixedBytes;
  const uint32_t most = kLargestPngDataRoom;
  rooms->png_bytes = at;
  rooms->png_room = static_cast<int32_t>(png < most ? png : most);
  // The fixed pixel room is left unused: the platform's transfers into the
  // block may pass through it.
  GiveTransferRoom(reinterpret_cast<uint8_t*>(g_pixels), sizeof g_pixels);
  return true;
}

void TakeFixedRooms(ImageRooms* rooms) {
  rooms->max_side = kImageMaxSide;
  rooms->xor_bytes = g_xor_bytes;
  rooms->xor_room = kImageXorRoom;
  rooms->and_bytes = g_and_bytes;
  rooms->and_room = kImageAndRoom;
  rooms->pixels = g_pixels;
  rooms->pixel_room = kImagePixelRoom;
  rooms->png_bytes = g_png_bytes;
  rooms->png_room = kPngDataRoom;
}

}  // namespace

const ImageRooms* ImageRoomsOfRun(void) {
  if (!g_ready) {
    if (!TakeLargeRooms(&g_rooms)) TakeFixedRooms(&g_rooms);
    if (g_rooms.max_side > kLargestImageSide) g_rooms.max_side = kLargestImageSide;
    g_ready = true;
  }
  return &g_rooms;
}
