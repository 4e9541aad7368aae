// The rooms of the PNG decoding check in DOSBox: in the program's own
// memory block above its 64 KB segment, reached through 32-bit offsets
// from the data segment. DOSBox does not enforce the segment limit in real
// mode, so this runs there (and on a real machine only in flat real mode);
// it lets the decoder, built for DOS as PIXTAK.EXE will take it, decode
// images up to 256x256 before the runtime has memory beyond the segment.
#include "tests/dos/programs/png_target.h"

#include "platform/png/png_inflate.h"

namespace {

enum : uint32_t {
  kDataAt = 0x10000,
  kDataBytes = 0x20000,
  kRgbaAt = kDataAt + kDataBytes,
  kWorkAt = kRgbaAt + kPngMaxPixelBytes,
  kRoomsEnd = kWorkAt + kPngInflateWorkBytes
};

// The segment past the program's memory block, from its PSP.
uint32_t BlockEndSegment() {
  const volatile uint8_t* psp = reinterpret_cast<const volatile uint8_t*>(uintptr_t{0});
  return static_cast<uint32_t>(psp[2] | psp[3] << 8);
}

uint32_t DataSegment() {
  uint16_t segment;
  asm volatile("movw %%ds, %0" : "=r"(segment));
  return segment;
}

uint8_t* At(uint32_t offset) { return reinterpret_cast<uint8_t*>(uintptr_t{offset}); }

}  // namespace

int FindPngRooms(PngRooms* rooms) {
  if ((BlockEndSegment() - DataSegment()) * 16 < kRoomsEnd) return 0;
  rooms->data = At(kDataAt);
  rooms->data_bytes = kDataBytes;
  rooms->rgba = At(kRgbaAt);
  rooms->work = At(kWorkAt);
  return 1;
}

uint32_t ClockTicks() {
  // The tick count the BIOS keeps at 0040:006C.
  uint32_t ticks;
  asm volatile("movw $0x40, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:0x6C, %0"
               : "=r"(ticks) : : "ax");
  return ticks;
}
