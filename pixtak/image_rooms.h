// The limits the importer takes one icon image within, the one place the
// import learns them from. No image is held whole: the bitmaps' rows go
// from the file through small buffers of the program's own data onto the
// screen (pixtak/icon_rows.h), and a PNG entry's rows come from the decoder
// behind platform/png_rows.h straight onto the screen as well, so every
// bitmap and every PNG entry up to kLargestImageSide (platform/image_limits.h)
// square is taken in every build, in every memory set-up that can start
// the program. What the PNG decoder needs beyond that is its own business:
// on Linux memory of the process, under DOS its inflate window in a far
// block (platform/far_memory.h).
#ifndef PIXTAK_IMAGE_ROOMS_H
#define PIXTAK_IMAGE_ROOMS_H

#include "pixtak/pixel_format.h"
#include "platform/image_limits.h"

#include <cstdint>

enum {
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
  int32_t png_limit;  // bytes a PNG entry may take
};

// The limits of every run.
const ImageRooms* ImageRoomsOfRun(void);

#endif
