// The PNG decoder that carries its own inflate: zlib's inflate code and our
// chunk walk, row filters and pixel conversion around it. It is the decoder
// of the DOS build, where the system's PNG library has no room; the host
// builds it as well, for its tests and its fuzzer.
//
// It takes all its memory from the caller: the PNG bytes, the RGBA room
// (as DecodePngImage in platform/png_image.h) and a work room of
// kPngInflateWorkBytes that holds zlib's inflate state, its window, two
// rows of raw samples and the palette. Nothing else is allocated, and the
// stack use is small.
//
// It delivers what the host decoder over the system's PNG library
// delivers, byte for byte: the same pixels, the same info and the same
// result for a lying header, a truncated or corrupt stream or an image
// above kPngMaxSide, since it reads the chunks in the same order and
// takes the same view of each damage.
#ifndef PLATFORM_PNG_PNG_INFLATE_H
#define PLATFORM_PNG_PNG_INFLATE_H

#include <cstdint>

#include "platform/png_image.h"

// Its work room is the one platform/png_image.h names.
enum { kPngInflateWorkBytes = kPngWorkRoomBytes };

// As DecodePngImage, with work[0..work_room) as the only memory besides
// rgba. A work room below kPngInflateWorkBytes gives kPngNoRoom.
int DecodePngInRooms(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                     uint8_t* work, int32_t work_room, PngImageInfo* info);

#endif
