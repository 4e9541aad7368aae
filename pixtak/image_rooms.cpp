#include "pixtak/image_rooms.h"

namespace {

// An array cannot have 0 elements; without a PNG room it gets one byte
// that is never handed out.
enum { kPngArrayBytes = kPngDataRoom > 0 ? kPngDataRoom : 1 };

uint8_t g_xor_bytes[kImageXorRoom];
uint8_t g_and_bytes[kImageAndRoom];
uint16_t g_pixels[kImagePixelRoom];
uint8_t g_png_bytes[kPngArrayBytes];

ImageRooms g_rooms;
int g_ready;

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
    if (!TakeLargeImageRooms(&g_rooms)) TakeFixedRooms(&g_rooms);
    if (g_rooms.max_side > kLargestImageSide) g_rooms.max_side = kLargestImageSide;
    g_ready = 1;
  }
  return &g_rooms;
}
