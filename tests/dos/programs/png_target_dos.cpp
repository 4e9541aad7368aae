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
  kDataBytes = 0x40000,  // the PNG files of pngbench.py, up to 256 KB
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

namespace {

void PortOut(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

uint8_t PortIn(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
  return value;
}

}  // namespace

// Mode 2 (rate generator) with the divisor 65536: the BIOS's interrupt
// rate, with a count that falls by one per input clock, which mode 3's
// does not.
void StartFineClock() {
  PortOut(0x43, 0x34);
  PortOut(0x40, 0);
  PortOut(0x40, 0);
}

void StopFineClock() {
  PortOut(0x43, 0x36);
  PortOut(0x40, 0);
  PortOut(0x40, 0);
}

// Ticks * 65536 plus the part of the running tick, read again when a tick
// passed during the read.
uint32_t FineClocks() {
  for (;;) {
    uint32_t before = ClockTicks();
    PortOut(0x43, 0x00);
    uint32_t low = PortIn(0x40);
    uint32_t high = PortIn(0x40);
    if (ClockTicks() != before) continue;
    return before * 65536u + static_cast<uint16_t>(0u - (low | (high << 8)));
  }
}
