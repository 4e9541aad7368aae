// The records of a Windows icon file as the reader decodes them, the image
// it reads them into and what a read gives (the format is described in
// pixtak/icon_file.h). A header of its own, so that the readers of a
// bitmap's rows and of a PNG entry share these with the reader of the file
// without depending on it.
#ifndef PIXTAK_ICON_IMAGE_H
#define PIXTAK_ICON_IMAGE_H

#include "pixtak/pixel_format.h"
#include "pixtak/true_colour.h"

#include <cstdint>

enum {
  kIconDirBytes = 6,
  kIconDirEntryBytes = 16,
  kInfoHeaderBytes = 40,          // the part every info header shares
  kLargestInfoHeaderBytes = 124,
  kBitfieldMaskBytes = 12,        // red, green, blue after a 40-byte header
  kRgbQuadBytes = 4,
  kColourTableRoom = 256
};

// The biCompression values taken: none, and the three or four masks of a
// 16- or 32-bit image.
enum { kCompressionNone = 0, kCompressionBitfields = 3 };

struct ICONDIR {
  uint16_t idReserved;
  int16_t idType;
  int16_t idCount;
};

struct ICONDIRENTRY {
  uint8_t bWidth;
  uint8_t bHeight;
  uint8_t bColorCount;
  uint8_t bReserved;
  int16_t wPlanes;
  int16_t wBitCount;
  int32_t dwBytesInRes;
  int32_t dwImageOffset;
};

struct BITMAPINFOHEADER {
  int32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  int16_t biPlanes;
  int16_t biBitCount;
  int32_t biCompression;
  int32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  int32_t biClrUsed;
  int32_t biClrImportant;
};

struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

// One image of the icon file, overwritten image by image. Its bitmaps are
// never held: the reader notes where their rows stand in the file and
// composes them from there row by row (pixtak/icon_rows.h).
struct IconImage {
  int16_t max_side;    // the largest width or height the import takes
  ICONDIRENTRY entry;  // the image's directory entry
  BITMAPINFOHEADER info;  // of a PNG image: its width, height, depth, one
                          // plane and the length of its header chunk
  int16_t width;   // the image's size: bWidth and bHeight, 0 being 256,
  int16_t height;  // or the PNG's own
  int16_t png;     // nonzero for a PNG-compressed image
  int16_t colour_count;  // the colour table entries of its PixelFormat
  RGBQUAD colour_table[kColourTableRoom];
  int16_t bitfields;      // nonzero for a bitfields image, whose masks
  BitfieldMasks masks;    // rewrite each row as it is read
  int16_t xor_row_bytes;  // one stored XOR row, fill included (PNG: 4 * width)
  int32_t xor_count;      // xor_row_bytes * height
  int32_t xor_offset;     // where the stored XOR rows begin in the file
  int16_t and_row_bytes;  // one stored mask row, fill included
  int16_t and_count;      // and_row_bytes * height
  int32_t and_offset;     // where the stored mask rows begin
  int16_t alpha_mask;     // nonzero when the alpha bytes make the mask
  int32_t read_position;  // stream position after the AND bytes
  int32_t file_size;
  int32_t png_limit;      // bytes a PNG entry may take
};

// What a read gives: kIconRead, or why the import cannot go on. The values
// a failure's message names stand in the image: its width and height, its
// info header's bit count, its largest side and its PNG limit.
enum IconReadResult {
  kIconRead = 0,
  kIconCannotOpen,        // no regular file that opens
  kIconNoHeader,          // the ICONDIR does not arrive whole
  kIconNoEntry,           // nor does a directory entry
  kIconNoInfoHeader,      // nor the image's info header
  kIconNoColourTable,     // nor its colour table
  kIconNoXorRows,         // nor its XOR rows
  kIconNoAndMask,         // nor its AND mask
  kIconDepthRefused,      // a bit count of no pixel format
  kIconSizeRefused,       // larger than the largest side
  kIconCompressionRefused,     // a biCompression other than none, or
                               // bitfields at 16 or 32 bits
  kIconInfoHeaderSizeRefused,  // a biSize of no info header there is
  kIconFileIsPng,         // the file is a PNG image, not an icon file
  kIconFileIsBmp,         // the file is a BMP image, not an icon file
  kIconPngBadHeader,      // a PNG entry whose header chunk is missing or lies
  kIconPngTooLarge,       // a PNG entry larger than the largest side
  kIconPngTruncated,      // a PNG entry that ends early
  kIconPngUnsupported,    // a PNG entry in a build without a decoder
  kIconPngCorrupt,        // a PNG entry whose chunks or stream are damaged
  kIconPngTooManyBytes,   // a PNG entry longer than the PNG limit
  kIconNoMemory           // the decoder lacks the memory it needs beyond
                          // the program's own data
};

// One stored row of the AND mask in bytes, filled to whole 32-bit words.
inline int32_t AndRowBytes(int32_t width) { return PaddedRowBytes(width, 1); }

#endif
