// Rooms for icon images larger than the build holds in its fixed arrays
// (pixtak/image_rooms.h), where a platform can give them at run time:
//
//   Linux  none needed: the fixed rooms already take every image up to
//          256x256 at 32 bits and PNG entries up to 1 MB.
//   DOS    in flat real mode, one block beyond the program's 64 KB data segment
//          (extended memory, or else conventional memory), with rooms of
//          the Linux sizes and a PNG room as large as the block allows, at
//          least 16 KB and at most 1 MB. None under a virtual-8086 monitor
//          or short of memory: the small fixed rooms of the segment stay.
#ifndef PLATFORM_LARGE_IMAGE_ROOMS_H
#define PLATFORM_LARGE_IMAGE_ROOMS_H

#include <cstdint>

struct ImageRooms {
  int32_t max_side;    // largest width or height of an image
  uint8_t* xor_bytes;  // stored XOR rows of one image, or a PNG's RGBA rows
  int32_t xor_room;    // bytes
  uint8_t* and_bytes;  // stored AND mask rows
  int32_t and_room;    // bytes
  uint16_t* pixels;    // one palette index per pixel
  int32_t pixel_room;  // entries
  uint8_t* png_bytes;  // one PNG-compressed entry as stored
  int32_t png_room;    // bytes; 0 when no PNG entry is taken at all
};

// Fills rooms with large rooms and gives 1, or gives 0 when the platform
// has none; called once, before the first image is read.
int TakeLargeImageRooms(ImageRooms* rooms);

#endif
