// The rooms of the PNG decoding check in DOSBox: one block beyond the
// program's segments, taken as PIXTAK.EXE takes its large rooms (flat real
// mode, then extended or conventional memory), so that the decoder, built
// for DOS as PIXTAK.EXE links it, decodes images up to 256x256.
#include "tests/dos/programs/png_target.h"

#include "platform/dos/big_memory.h"
#include "platform/dos/flat_mode.h"
#include "platform/png/png_inflate.h"

namespace {

enum : uint32_t {
  kDataBytes = 0x20000,
  kRoomsBytes = kDataBytes + kPngMaxPixelBytes + kPngInflateWorkBytes
};

}  // namespace

int FindPngRooms(PngRooms* rooms) {
  BigMemory block;
  if (!EnterFlatMode() || !TakeBigMemory(kRoomsBytes, kRoomsBytes, &block)) return 0;
  rooms->data = block.start;
  rooms->data_bytes = kDataBytes;
  rooms->rgba = block.start + kDataBytes;
  rooms->work = block.start + kDataBytes + kPngMaxPixelBytes;
  return 1;
}

uint32_t ClockTicks() {
  // The tick count the BIOS keeps at 0040:006C.
  uint32_t ticks;
  asm volatile("movw $0x40, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:0x6C, %0"
               : "=r"(ticks) : : "ax");
  return ticks;
}
