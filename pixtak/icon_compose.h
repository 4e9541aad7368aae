// Composition of an image on the screen and its capture as a library record.
//
// The image is drawn at the top-left corner over the background 255 by the
// icon format's own rule: first the AND mask (a 0 bit sets the pixel to 0,
// a 1 bit leaves it), then every XOR pixel XORed in. An opaque pixel thus
// shows its colour q, a masked one 255 - q. The mask is walked by its stored
// row length, so every drawn row comes from one stored row; the fill bits of
// a row are drawn too, right of the image, where the capture never looks.
//
// Each row is combined in memory over the background by those two drawing
// modes and put on the screen whole, whatever the screen held there, which
// leaves exactly the pixels that drawing the mask and the image point by
// point on a background screen would.
#ifndef PIXTAK_ICON_COMPOSE_H
#define PIXTAK_ICON_COMPOSE_H

#include "pixtak/icon_file.h"

#include <cstdint>

// Draws the current image (mask, then pixels) with its bottom row at
// y = height - 1, over the background: every pixel of the ComposedWidth x
// height area at (0, 0) is set.
void ComposeIcon(const IconImage* image);
// The width of what ComposeIcon draws, from x = 0: every bit of a stored
// mask row; its height is the image's.
int16_t ComposedWidth(const IconImage* image);

// Puts the background back on every pixel ComposeIcon drew for image: on a
// screen that was all background before, it is all background again.
void EraseComposition(const IconImage* image);

// Copies the width x height area at (0, 0) into record as a 32x32 block,
// scaled when the image has another size. False when the scaling block
// cannot be had.
bool CaptureIcon(int16_t width, int16_t height, uint8_t* record);

#endif
