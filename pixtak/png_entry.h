// A PNG-compressed icon entry, decoded row by row (platform/png_rows.h)
// straight onto the screen.
//
// The bytes come from the entry's offset in the file, at most dwBytesInRes
// of them when that is above 0 and within the PNG limit of the run, else
// as many as the limit or the file holds; a stated size that cuts the PNG
// short is read again as far as the limit goes. Each row the decoder gives
// is reduced with the mask its alpha makes and composed; the pixels of an
// interlaced pass are set into the screen row as it stands, over an area
// first put to the background.
#ifndef PIXTAK_PNG_ENTRY_H
#define PIXTAK_PNG_ENTRY_H

#include "pixtak/icon_image.h"
#include "platform/png_rows.h"

#include <cstdio>

// Reads and composes the PNG entry of image, whose directory entry is set;
// kIconRead with the info header lines filled in from the PNG and the
// stream just behind the PNG's end, or the failure, the screen then as it
// was before (each row drawn put back to the background).
IconReadResult ReadPngEntry(FILE* file, IconImage* image);

// The composition a decoder's rows go to, as ReadPngEntry sets it up: for
// the host's tests, which hand it rows as a streaming decoder would.
struct PngComposition {
  int16_t width, height;
  int16_t mask_row_bytes;
  int16_t filled;      // nonzero once the area is background for a pass
  int16_t drawn_from;  // the rows drawn: drawn_from to drawn_to (when from
  int16_t drawn_to;    // <= to)
};
void StartPngComposition(PngComposition* composition, PngRowSink* sink);
// Puts the background back over every row composition drew.
void ForgetPngComposition(const PngComposition* composition);

#endif
