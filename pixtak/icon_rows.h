// The rows of a bitmap image, from their place in the file straight onto
// the screen.
//
// The XOR rows and the mask rows are read as two streams over the one
// file, each into a small buffer of its own (pixtak/image_rooms.h) as many
// whole rows at a time as the buffer holds, so that a large image takes a
// few dozen reads and no room grows with the image. Each XOR row is
// rewritten from bitfields where the image has them, reduced to palette
// indices, combined with its mask row (stored, or made from its alpha) and
// put on the screen (pixtak/icon_compose.h).
#ifndef PIXTAK_ICON_ROWS_H
#define PIXTAK_ICON_ROWS_H

#include "pixtak/icon_image.h"

#include <cstdio>

// Whether the stored rows of a 32-bit image hold an alpha byte that is not
// 0, so that its alpha makes its mask: the rows are read from the first
// until that byte. False when a read falls short.
bool FindImageAlpha(FILE* file, const IconImage* image, bool* any);

// Composes the bitmap image whose XOR rows (and, unless its alpha makes
// the mask, mask rows) the reader has found whole in the file: kIconRead,
// or kIconNoXorRows or kIconNoAndMask for a read that falls short after
// all, the rows drawn then put back to the background. The stream is left
// anywhere.
IconReadResult ComposeBitmapRows(FILE* file, const IconImage* image);

// The XOR rows' buffer (kXorStreamBytes), which holds nothing between the
// calls above: a PNG entry's bytes pass through it from the file, a few
// times fewer reads than the decoder's own pieces would take.
uint8_t* XorStreamRoom();

#endif
