// The limits the importer takes one icon image within, the one place the
// import learns them from. No image is held whole: the bitmaps' rows go
// from the file through small buffers of the program's own data onto the
// screen (pixtak/icon_rows.h), so every bitmap up to kLargestImageSide
// (platform/image_limits.h) square is taken in every build. What differs
// is the PNG decoder behind platform/png_rows.h, chosen by the build with
// one compile definition (pixtak/sources.cmake):
//
//   MENVOX_PNG_LARGE_ROOMS=0  Linux: the decoder keeps its own memory;
//          PNG entries of up to kLargestPngBytes are taken.
//   MENVOX_PNG_LARGE_ROOMS=1  DOS: a PNG entry is decoded whole in the
//          large rooms carved from the block a platform may give
//          (platform/large_memory.h); without that block no PNG entry is
//          taken, and with it as much of kLargestPngBytes as the block
//          holds.
#ifndef PIXTAK_IMAGE_ROOMS_H
#define PIXTAK_IMAGE_ROOMS_H

#include "pixtak/pixel_format.h"
#include "platform/image_limits.h"

#include <cstdint>

enum {
  kPngLargeRooms = MENVOX_PNG_LARGE_ROOMS,
  kLargestPngBytes = 1024 * 1024,
  // The buffers the rows of a bitmap pass through: as many whole XOR rows
  // as fit (at least one of the widest at 32 bits), and as many mask rows,
  // so that a large image takes a few dozen reads.
  kXorStreamBytes = 4096,
  kMaskStreamBytes = 1024
};
static_assert(kXorStreamBytes >= 4 * kLargestImageSide &&
                  kMaskStreamBytes >= PaddedRowBytes(kLargestImageSide, 1),
              "a row of the widest image fits each buffer");

struct ImageRooms {
  int32_t max_side;   // largest width or height of an image
  int32_t png_limit;  // bytes a PNG entry may take; 0 when none is taken
};

// A PNG entry decoded whole, where the build's decoder needs the rooms: its
// bytes as stored and its RGBA rows.
struct WholePngRooms {
  uint8_t* data;
  int32_t data_room;
  uint8_t* rgba;
  int32_t rgba_room;
};

// The limits of this run. Set up by the first call, the same for every
// later one; never a side above kLargestImageSide.
const ImageRooms* ImageRoomsOfRun(void);

// The large rooms of this run, or nullptr when the build needs none or the
// platform gave no block for them.
const WholePngRooms* WholePngRoomsOfRun(void);

#endif
