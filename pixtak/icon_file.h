// The icon file reader: a Windows icon file (.ico) as the import needs it.
//
//   ICONDIR            6 bytes at offset 0
//   ICONDIRENTRY       16 bytes each, entry k at offset 6 + 16k
//   per image, from its dwImageOffset:
//     BITMAPINFOHEADER 40 bytes
//     colour table     2, 16 or 256 RGBQUADs (1, 4 or 8 bits per pixel)
//     XOR bitmap       the pixels, rows bottom up
//     AND mask         one bit per pixel, rows bottom up
//
// Every stored row of both bitmaps is filled up to whole 32-bit words, and
// the reader takes the rows with that fill, so a row of W pixels at b bits
// is PaddedRowBytes(W, b) in the XOR bitmap and PaddedRowBytes(W, 1) in
// the mask (pixtak/pixel_format.h, which also gives each depth's colour
// table). The image's size is bWidth x bHeight of its directory entry,
// a 0 standing for 256; its depth is biBitCount of its info header, whatever
// the entry's wBitCount says. 16-, 24- and 32-bit images have no colour
// table.
//
// The info header is biSize bytes long: 40, or 52, 56, 108 or 124 for the
// later headers, whose further fields only the masks of a bitfields image
// are taken from; the colour table follows it. A 16- or 32-bit image with
// biCompression 3 (bitfields) has its red, green and blue masks in the
// header or, after a 40-byte one, in 12 bytes of their own; its rows are
// rewritten in the plain layout of its depth as they are read (see
// NormaliseBitfieldRows in pixtak/true_colour.h). Every other compression
// is refused. A 4- or 8-bit image whose biClrUsed is below its depth's
// table stores only that many entries; the others are black.
//
// The bitmap's own size counts where the directory's disagrees: when its
// width differs, both sides come from the bitmap (its height halved); when
// the widths agree but biHeight is neither the directory's height nor
// twice it, the height is half of biHeight. A size is taken only when both
// sides are 1 to kLargestImageSide and its XOR rows lie within the file;
// else the directory's stays.
//
// A 32-bit image whose alpha is not all 0 needs no AND mask: one whose
// entry ends after its pixel rows is taken.
//
// A PNG-compressed image has the 8-byte PNG signature where the info header
// would begin. Its size and depth come from the PNG; it has no colour
// table, XOR rows or AND mask of its own: the reader decodes it into RGBA
// rows, and the reduction makes the mask from its alpha. Its data is read
// by dwBytesInRes as far as the PNG limit goes; a size of 0 or less, or
// one that cuts the PNG short, reads on as far as the limit or the file
// goes.
//
// A PNG or BMP file named as an icon file is told by its signature before
// the directory is read, and refused.
//
// The directory is read whole and checked once by ReadIconDirectory; each
// entry is fetched again from the file when its image is read, so any
// number of entries works in fixed memory. The limits come from the rooms
// of the run (pixtak/image_rooms.h); images that they or the depths 1,
// 4, 8, 16, 24 and 32 do not cover are refused by CheckImageSupported. The
// rows of an image lie in the file until they are composed, so the checks
// that a whole read would make are made against the file's length.
// The reader writes nothing: it gives a result, and the import says why.
#ifndef PIXTAK_ICON_FILE_H
#define PIXTAK_ICON_FILE_H

#include "pixtak/icon_image.h"
#include "pixtak/image_rooms.h"

#include <cstdint>
#include <cstdio>

// Takes the limits of the run's rooms into the image.
void AttachImageRooms(IconImage* image, const ImageRooms* rooms);

void DecodeIconDir(const uint8_t* bytes, ICONDIR* dir);
void DecodeIconDirEntry(const uint8_t* bytes, ICONDIRENTRY* entry);
void DecodeInfoHeader(const uint8_t* bytes, BITMAPINFOHEADER* info);


// Opens path ("rb"), when it is a regular file, and reads the ICONDIR and
// all of its idCount entries. On kIconRead *file is open; on any other
// result nothing is left open.
IconReadResult ReadIconDirectory(const char* path, FILE** file, ICONDIR* dir);

// Reads image index (0 <= index < idCount) into image and composes it on
// the screen (pixtak/icon_compose.h) as its rows are read; on kIconRead
// leaves the stream at the read position. Every check of the image comes
// before its first row is drawn, and a failure after that puts the
// background back over the rows drawn.
IconReadResult ReadIconImage(FILE* file, int16_t index, IconImage* image);

// The image side an entry's byte gives: 0 stands for 256.
int16_t EntrySide(uint8_t stored);

// kIconRead when a bitmap image of width x height at the info header's
// depth is one the import can take: a depth of the pixel format table, at
// most the image's largest side on either side; else kIconDepthRefused or
// kIconSizeRefused.
IconReadResult CheckImageSupported(int32_t width, int32_t height,
                                   const BITMAPINFOHEADER* info, const IconImage* image);

#endif
