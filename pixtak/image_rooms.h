// The rooms the importer holds one icon image in, the one place the import
// learns them from: for each run, the large rooms a platform may give
// (platform/large_image_rooms.h), or else fixed arrays of the build's
// sizes. These differ by target, so the build sets three values for each
// (compile definitions, pixtak/sources.cmake):
//
//   MENVOX_IMAGE_MAX_SIDE  largest width or height of an image
//   MENVOX_IMAGE_XOR_ROOM  bytes of stored XOR rows of one image; also the
//                          room a PNG-compressed image is decoded into as
//                          RGBA, 4 bytes a pixel
//   MENVOX_PNG_DATA_ROOM   bytes of one PNG-compressed entry as stored; 0
//                          for none, when PNG entries are refused
//
//   Linux: 256, 262144, 1048576 - every image up to 256x256 at 32 bits,
//          and PNG entries of up to 1 MB.
//   DOS:   64, 4096, 0 - the small rooms in the real-mode program's
//          64 KB data segment, for runs without the large rooms: every
//          1-, 4- and 8-bit image up to 64x64 pixels, 16-, 24- and 32-bit
//          ones up to 4096 bytes of rows (32x32 at 32 bits), no PNG entry.
//
// The other rooms follow from the largest side: one pixel index per pixel,
// and the AND mask's rows filled to whole 32-bit words.
#ifndef PIXTAK_IMAGE_ROOMS_H
#define PIXTAK_IMAGE_ROOMS_H

#include "pixtak/pixel_format.h"
#include "platform/large_image_rooms.h"

enum {
  kImageMaxSide = MENVOX_IMAGE_MAX_SIDE,
  kImagePixelRoom = kImageMaxSide * kImageMaxSide,
  kImageAndRoom = PaddedRowBytes(kImageMaxSide, 1) * kImageMaxSide,
  kImageXorRoom = MENVOX_IMAGE_XOR_ROOM,
  kPngDataRoom = MENVOX_PNG_DATA_ROOM
};

// The largest side any rooms take, the fixed ones of every target and the
// large ones a platform gives: what buffers sized by a side must hold.
enum { kLargestImageSide = 256 };
static_assert(static_cast<int>(kImageMaxSide) <= static_cast<int>(kLargestImageSide),
              "fixed rooms within the largest side");

// The rooms of this run: the platform's large rooms when it gives them,
// else the fixed arrays. Set up by the first call, the same for every
// later one; never a null pointer, and never a side above
// kLargestImageSide.
const ImageRooms* ImageRoomsOfRun(void);

#endif
