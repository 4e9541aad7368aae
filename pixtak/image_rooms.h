// The rooms the importer holds one icon image in, the one place the import
// learns them from: for each run, the large rooms carved from the block a
// platform may give (platform/large_memory.h), or else fixed arrays. The
// build chooses the fixed arrays with one compile definition
// (pixtak/sources.cmake), and every size stands here:
//
//   MENVOX_SMALL_IMAGE_ROOMS=0  Linux: the large sizes, every image up to
//          kLargestImageSide (256) square at 32 bits, and PNG entries of up
//          to 1 MB.
//   MENVOX_SMALL_IMAGE_ROOMS=1  DOS: the small rooms in the real-mode
//          program's 64 KB data segment, for runs without the large block:
//          every 1-, 4- and 8-bit image up to 64x64 pixels, 16-, 24- and
//          32-bit ones up to 4096 bytes of rows (32x32 at 32 bits), no PNG
//          entry.
//
// The XOR room also takes a PNG-compressed image decoded as RGBA, 4 bytes
// a pixel. The other rooms follow from the largest side: one pixel index
// per pixel, and the AND mask's rows filled to whole 32-bit words.
#ifndef PIXTAK_IMAGE_ROOMS_H
#define PIXTAK_IMAGE_ROOMS_H

#include "pixtak/pixel_format.h"
#include "platform/image_limits.h"

#include <cstdint>

enum {
  kSmallRooms = MENVOX_SMALL_IMAGE_ROOMS,
  kLargestPngDataRoom = 1024 * 1024,
  kImageMaxSide = kSmallRooms ? 64 : kLargestImageSide,
  kImagePixelRoom = kImageMaxSide * kImageMaxSide,
  kImageAndRoom = PaddedRowBytes(kImageMaxSide, 1) * kImageMaxSide,
  kImageXorRoom = kSmallRooms ? 4096 : kLargestRgbaBytes,
  kPngDataRoom = kSmallRooms ? 0 : kLargestPngDataRoom
};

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

// The rooms of this run: the large rooms when the platform gives their
// block, else the fixed arrays. Set up by the first call, the same for
// every later one; never a null pointer, and never a side above
// kLargestImageSide.
const ImageRooms* ImageRoomsOfRun(void);

#endif
