// Where the PNG decoding check finds its rooms: the PNG data, the RGBA
// pixels and the decoder's work room. One implementation per target.
#ifndef TESTS_DOS_PROGRAMS_PNG_ROOMS_H
#define TESTS_DOS_PROGRAMS_PNG_ROOMS_H

#include <cstdint>

struct PngRooms {
  uint8_t* data;
  int32_t data_bytes;
  uint8_t* rgba;
  uint8_t* work;
};

// 1 when the rooms are there.
int FindPngRooms(PngRooms* rooms);

#endif
