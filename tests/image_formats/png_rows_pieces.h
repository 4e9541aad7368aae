// DecodePngRows (platform/png_rows.h) as a whole-image decoder, for the
// tests that hold its results against DecodePngImage's: the PNG is read
// from memory a few bytes at a time, and every row is put where it belongs
// in the image, with a check that the rows stay within the image and give
// every pixel exactly once.
#ifndef TESTS_IMAGE_FORMATS_PNG_ROWS_PIECES_H
#define TESTS_IMAGE_FORMATS_PNG_ROWS_PIECES_H

#include <cstdint>

#include "platform/png_image.h"

// As DecodePngImage, the source giving at most piece_bytes a read.
// kPngNoRoom after a decoded image that rgba_room cannot hold.
int DecodeRowsInPieces(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                       PngImageInfo* info, int32_t piece_bytes);

#endif
