// What the PNG decoding check takes from its target: the rooms (the PNG
// data, the RGBA pixels and the decoder's work room) and a clock. One
// implementation per target.
#ifndef TESTS_DOS_PROGRAMS_PNG_TARGET_H
#define TESTS_DOS_PROGRAMS_PNG_TARGET_H

#include <cstdint>

struct PngRooms {
  uint8_t* data;
  int32_t data_bytes;
  uint8_t* rgba;
  uint8_t* work;
};

// 1 when the rooms are there.
int FindPngRooms(PngRooms* rooms);

// The BIOS clock's ticks (18.2 a second) under DOS, 0 on the host.
uint32_t ClockTicks();

// The timer chip's clocks (1 193 182 a second) under DOS, 0 on the host,
// between StartFineClock and StopFineClock, which set channel 0 to count
// down by one at the BIOS's own tick rate and back. Differences of them
// are right across the clock's wrap.
void StartFineClock();
void StopFineClock();
uint32_t FineClocks();

#endif
