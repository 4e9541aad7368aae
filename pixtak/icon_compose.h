// Composition of an image on the screen, row by row as its rows are read,
// and its capture as a library record.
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
#include "pixtak/true_colour_rows.h"

#include <cstdint>

// Puts one stored row of a 1-, 4-, 8- or 16-bit image on the screen at row
// y, reduced and composed in one pass (ComposeIndexedRow,
// pixtak/indexed_rows.h): the mask_row_bytes bytes of mask_row, every bit
// of them, ANDed over the background, then the width pixels' palette
// indices (reduced holds the colour table's) XORed in.
void PutIndexedRow(int16_t y, const uint8_t* row, int16_t width, int16_t bits,
                   const uint8_t* reduced, const uint8_t* mask_row, int16_t mask_row_bytes);

// Puts one row of a true-colour image on the screen at row y, reduced and
// composed in one pass (ComposeTrueColourRow, pixtak/true_colour_rows.h): the
// same pixels as drawing its mask and then its reduced pixels.
void PutTrueColourRow(int16_t y, const uint8_t* row, int16_t width, TrueColourRowKind kind,
                      const uint8_t* mask_row, int16_t mask_row_bytes);

// Sets count pixels of screen row y, at x = first, first + step, ..., from
// RGBA pixels as the composition draws them under the PNG alpha rule: the
// background where the alpha is below kAlphaOpaqueFrom, else the
// reduction of the colour. The row's other pixels stay as they are.
void PutRgbaPixels(int16_t y, int32_t first, int32_t step, int32_t count,
                   const uint8_t* rgba);

// The width of what the composition draws, from x = 0: every bit of a
// stored mask row; its height is the image's.
int16_t ComposedWidth(const IconImage* image);

// Puts the background on rows first_y to last_y (both included) of the
// width columns at x = 0; nothing when last_y < first_y.
void EraseRows(int16_t width, int16_t first_y, int16_t last_y);

// Puts the background back on every pixel the composition of image drew:
// on a screen that was all background before, it is all background again.
void EraseComposition(const IconImage* image);

// Takes the width x height area at (0, 0) into record as a 32x32 block,
// scaled when the image has another size by the choice of pixels
// ResizeBlock makes, each chosen screen row fetched once.
void CaptureIcon(int16_t width, int16_t height, uint8_t* record);

#endif
