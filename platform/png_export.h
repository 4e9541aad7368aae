// Writing an image of palette indices as a PNG file: through the system's
// PNG library on Linux; the DOS build has no encoder and says so.
#ifndef PLATFORM_PNG_EXPORT_H
#define PLATFORM_PNG_EXPORT_H

#include <cstdint>
#include <cstdio>

// Nonzero when WriteIndexedPng can write at all.
int PngExportAvailable(void);

// Gives the pixel row y (0 = top) of the image as width palette indices.
// 0 on success; anything else ends the writing as a failure.
typedef int (*IndexedRowSource)(void* context, long y, uint8_t* row);

// Writes a width x height 8-bit palette image to out (opened "wb"): the
// 256 colours of rgb (red, green, blue, 8 bits each), the rows from
// row_source top to bottom into row, which holds width bytes. 0 on
// success, -1 on failure (the stream's state is then undefined).
int WriteIndexedPng(FILE* out, long width, long height, const uint8_t* rgb,
                    IndexedRowSource row_source, void* context, uint8_t* row);

#endif
