// What both PNG decoders read alike: the header chunk, checked by hand so
// that a header that lies (no size, a depth the format does not have) or an
// image above kPngMaxSide is told apart from a damaged or short stream
// before anything is decoded, and the walk over the chunk lengths that
// finds where the PNG ends.
#ifndef PLATFORM_PNG_PNG_CHUNKS_H
#define PLATFORM_PNG_PNG_CHUNKS_H

#include <cstdint>

#include "platform/png_image.h"

enum { kPngChunkFrameBytes = 12 };                      // length, type, CRC
enum { kPngHeaderChunkBytes = kPngChunkFrameBytes + 13 };  // and the fields

uint32_t ReadPngWord(const uint8_t* p);

// Checks the IHDR chunk that must follow the signature at once: kPngOk
// with info's width, height and bits_per_pixel set, kPngTruncated when the
// data is too short to hold it, kPngBadHeader or kPngTooLarge. Its CRC is
// not looked at here. data must begin with the signature.
int CheckPngHeaderChunk(const uint8_t* data, int32_t length, PngImageInfo* info);

// The checks both decoders begin with: info zeroed, then kPngNotPng
// without the signature, the header chunk's own result, or kPngNoRoom when
// rgba_room bytes cannot hold the pixels; kPngOk with header set.
int BeginPngDecode(const uint8_t* data, int32_t length, int32_t rgba_room, PngImageInfo* header,
                   PngImageInfo* info);

// The bytes the PNG takes up to and including its IEND chunk, by walking
// the chunk lengths; all of length when the walk runs out first.
int32_t PngDataBytes(const uint8_t* data, int32_t length);

#endif
