// PNG-compressed icon images: the decoder that turns the bytes of one icon
// entry, held in memory, into RGBA pixels.
//
// An icon entry is PNG-compressed when its data begins with the 8-byte PNG
// signature where a BITMAPINFOHEADER would stand. Its size then comes from
// the PNG's own header, not from the icon directory.
//
// DecodePngImage accepts every colour type and bit depth of the format
// (palette, grey, grey with alpha, RGB, RGBA; 1 to 16 bits, interlaced or
// not) and always delivers 8-bit RGBA: palette and low-depth grey are
// expanded, a tRNS chunk becomes alpha, 16-bit samples keep their high
// byte, grey is copied to red, green and blue, and an image without alpha
// gets alpha 255. Rows come top row first, 4 bytes per pixel, without fill.
//
// Images larger than kPngMaxSide in either direction are refused before
// any pixel is decoded; the caller's buffer must hold width * height * 4
// bytes of the largest image it accepts (kPngMaxPixelBytes).
//
// One implementation per target, chosen by what the build links:
//   platform/png/png_image_decode.cpp   Linux, over the system's PNG library
//   platform/png/png_image_refuse.cpp   a build without a decoder: refuses
//                                       every PNG image (the host tests of
//                                       the DOS build's small rooms)
//   platform/png/png_image_inflate.cpp  DOS: the decoder over zlib's inflate
//                                       (png_inflate.h), which gives the
//                                       Linux one's results byte for byte,
//                                       in the work room that PIXTAK.EXE's
//                                       large rooms hand over (GivePngWorkRoom)
#ifndef PLATFORM_PNG_IMAGE_H
#define PLATFORM_PNG_IMAGE_H

#include "platform/image_limits.h"

#include <cstdint>
#include <cstring>

enum { kPngSignatureBytes = 8 };
enum { kPngMaxSide = kLargestImageSide };
enum { kPngMaxPixelBytes = kLargestRgbaBytes };

// The work room of the decoder that carries its own inflate (the DOS one):
// zlib's inflate state, its window, two rows of raw samples and the
// palette. The decoder over the system's library needs none.
enum {
  kPngInflateStateBytes = 8 * 1024,      // zlib's inflate state, about 7 KB
  kPngInflateWindowBytes = 32 * 1024,    // the largest window a stream can ask for
  kPngRawRowBytes = 1 + kPngMaxSide * 8,  // filter byte, then a row of 16-bit RGBA
  kPngPaletteBytes = 256 * 4,
  kPngWorkAlignBytes = 8,  // the work room may start anywhere
  kPngWorkRoomBytes = kPngInflateStateBytes + kPngInflateWindowBytes +
                      2 * kPngRawRowBytes + kPngPaletteBytes + kPngWorkAlignBytes
};

// The work room DecodePngImage decodes in from now on, where it needs one:
// a room below kPngWorkRoomBytes, or none, leaves the DOS decoder refusing
// every PNG image with kPngUnsupported. The others keep no pointer.
void GivePngWorkRoom(uint8_t* work, int32_t bytes);

enum PngResult {
  kPngOk = 0,
  kPngNotPng = 1,        // the data does not begin with the PNG signature
  kPngBadHeader = 2,     // the header chunk is missing or lies (size 0, bad
                         // depth or colour type, damaged)
  kPngTooLarge = 3,      // wider or higher than kPngMaxSide
  kPngTruncated = 4,     // the data ends before the image does
  kPngCorrupt = 5,       // a damaged chunk or compressed stream
  kPngNoRoom = 6,        // the caller's buffer cannot hold the pixels
  kPngUnsupported = 7    // this build cannot decode PNG images at all
};

struct PngImageInfo {
  int32_t width;
  int32_t height;
  int16_t bits_per_pixel;  // as stored: bit depth times channels
  int32_t data_bytes;      // bytes the PNG takes, through its IEND chunk;
                           // all of length when no IEND is found
};

// 1 when the first eight bytes are the PNG signature. bytes must hold at
// least kPngSignatureBytes.
inline int IsPngSignature(const uint8_t* bytes) {
  static const uint8_t kSignature[kPngSignatureBytes] = {0x89, 'P',  'N',  'G',
                                                         0x0D, 0x0A, 0x1A, 0x0A};
  return memcmp(bytes, kSignature, kPngSignatureBytes) == 0;
}

// Decodes the PNG in data[0..length) into rgba, which holds rgba_room
// bytes. On kPngOk, info holds the size and rgba the width * height pixels.
// On any other result info is zeroed and rgba's contents are undefined.
int DecodePngImage(const uint8_t* data, int32_t length, uint8_t* rgba,
                   int32_t rgba_room, PngImageInfo* info);

#endif
