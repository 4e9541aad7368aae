// The rooms the importer holds for one icon image, the one place the
// import learns them from. They differ by target, so the build sets three
// values for each (compile definitions, importer/sources.cmake):
//
//   MENVOX_IMAGE_MAX_SIDE  largest width or height of an image
//   MENVOX_IMAGE_XOR_ROOM  bytes of stored XOR rows of one image; also the
//                          room a PNG-compressed image is decoded into as
//                          RGBA, 4 bytes a pixel
//   MENVOX_PNG_DATA_ROOM   bytes of one PNG-compressed entry as stored
//
//   Linux: 256, 262144, 1048576 - every image up to 256x256 at 32 bits,
//          and PNG entries of up to 1 MB.
//   DOS:   64, 4096, 64 - the real-mode program lives in one 64 KB
//          segment: every 1-, 4- and 8-bit image up to 64x64 pixels, 16-,
//          24- and 32-bit ones up to 4096 bytes of rows (32x32 at 32 bits);
//          a PNG entry is looked at only as far as its signature, since
//          that build decodes none.
//
// The other rooms follow from the largest side: one pixel index per pixel,
// and the AND mask's rows filled to whole 32-bit words.
#ifndef IMPORTER_IMAGE_ROOMS_H
#define IMPORTER_IMAGE_ROOMS_H

#include "importer/pixel_format.h"

enum {
  kImageMaxSide = MENVOX_IMAGE_MAX_SIDE,
  kImagePixelRoom = kImageMaxSide * kImageMaxSide,
  kImageAndRoom = PaddedRowBytes(kImageMaxSide, 1) * kImageMaxSide,
  kImageXorRoom = MENVOX_IMAGE_XOR_ROOM,
  kPngDataRoom = MENVOX_PNG_DATA_ROOM
};

#endif
