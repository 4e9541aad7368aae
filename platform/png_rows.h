// PNG-compressed icon images as rows that come and go: the decoder hands
// each row on as soon as it is decoded, so that a caller that composes
// rows straight onto the screen never holds the image whole.
//
// The bytes come from a source that is read from the PNG's start on, as
// far as the caller lets it (an icon entry's bytes in the file); the rows
// go to a sink. The results, the info and the pixels given are those of
// DecodePngImage (platform/png_image.h) for the same bytes: 8-bit RGBA,
// the same refusals of the same damage. Rows of an interlaced image come
// pass by pass, each with the pixels of that pass alone; a sink that puts
// every pixel where it belongs ends with the image DecodePngImage gives.
// A failure can come after rows were given: the sink must then be ready to
// forget them.
#ifndef PLATFORM_PNG_ROWS_H
#define PLATFORM_PNG_ROWS_H

#include "platform/png_image.h"

#include <cstdint>

struct PngByteSource {
  // Up to bytes bytes of the PNG into into; the count given, 0 at its end.
  int32_t (*read)(void* context, uint8_t* into, int32_t bytes);
  void* context;
};

struct PngRowSink {
  // Once, when the header chunk is read and the size taken, before any row.
  void (*begin)(void* context, const PngImageInfo* info);
  // count pixels of row y (0 the top row), 4 bytes each, standing at
  // x = first, first + step, ... of that row.
  void (*row)(void* context, int32_t y, int32_t first, int32_t step, int32_t count,
              const uint8_t* rgba);
  void* context;
};

// Decodes the PNG the source gives, row by row into the sink. kPngOk with
// info set, or the PngResult DecodePngImage gives for those bytes, info
// then zeroed. kPngNoRoom when the platform lacks the memory the decoder
// needs (under DOS the inflate window beyond the data segment).
int DecodePngRows(const PngByteSource* source, const PngRowSink* sink, PngImageInfo* info);

#endif
