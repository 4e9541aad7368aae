// The image files export writes: 8-bit BMP and, where the platform can,
// PNG, both of palette indices in the screen's colours.
#ifndef ICONLIB_IMAGE_WRITER_H
#define ICONLIB_IMAGE_WRITER_H

#include "platform/png_export.h"

#include <cstdint>
#include <cstdio>

enum ImageFormat { kFormatUnknown, kFormatBmp, kFormatPng };

// By the name's ending, in any case.
ImageFormat FormatOfName(const char* name);

// The fixed palette as the colour registers show it, each six-bit level
// scaled to eight bits (0 to 0, 63 to 255, rounded).
void BuildShownPalette(uint8_t* rgb);

// Writes the image to out, rows from row_source into row (width bytes).
// 0 on success, -1 on failure.
int WriteIndexedBmp(FILE* out, long width, long height, const uint8_t* rgb,
                    IndexedRowSource row_source, void* context, uint8_t* row);

#endif
