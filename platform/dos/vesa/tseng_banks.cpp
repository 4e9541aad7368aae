// Tseng ET3000 and ET4000 without a VESA BIOS: BIOS mode 2Eh, 64 KB read
// and write banks at A000h chosen in the segment select register (3CDh).
//
// Identification: the key (03h to 3BFh, A0h to the mode control port
// beside the CRT controller) opens the extended registers; a Tseng chip
// keeps what is written to the bank bits of 3CDh, and only the ET4000 has
// the extended start address bits of CRTC index 33h. The extended
// registers are locked again afterwards (29h to the mode control port, 01h
// to 3BFh), as the chips' documentation does it, and the CRTC index is
// put back.
#include "platform/dos/vesa/screen_banks.h"

#include "platform/dos/vesa/port_io.h"
#include "platform/dos/vesa/vga_registers.h"

namespace {

enum { kHerculesCompatibility = 0x3BF, kSegmentSelect = 0x3CD };
enum { kTsengMode640x480 = 0x2E };
enum { kBankBytes = 65536 };

// The ET4000 packs the read bank into bits 4-7 of 3CDh and the write bank
// into bits 0-3; the ET3000 the read bank into bits 3-5, the write bank
// into bits 0-2, and wants 01b in bits 6-7 for 64 KB segments.
uint8_t g_read_shift;
uint8_t g_segment_bits;
uint8_t g_read_bank;
uint8_t g_write_bank;

void WriteSegmentSelect(void) {
  PortWrite(kSegmentSelect, (uint8_t)(g_segment_bits |
                                      (g_read_bank << g_read_shift) |
                                      g_write_bank));
}

void SelectReadBank(uint16_t bank) {
  g_read_bank = (uint8_t)bank;
  WriteSegmentSelect();
}

void SelectWriteBank(uint16_t bank) {
  g_write_bank = (uint8_t)bank;
  WriteSegmentSelect();
}

int SetTsengMode(void) { return SetBiosModeChecked(kTsengMode640x480); }

// CRTC index 37h: bits 0-1 the memory bus width (up to 1, 2 or 4 units),
// bit 3 the unit, 256 KB when set, else 64 KB.
long Et4000MemoryKB(uint16_t crtc) {
  uint8_t configuration = ReadIndexed(crtc, 0x37);
  uint8_t width = configuration & 0x03;
  long units = width == 3 ? 4 : width == 2 ? 2 : 1;
  return units * ((configuration & 0x08) ? 256 : 64);
}

// Rows of 640 bytes; 64 KB read and write banks at A000h. The memory is
// filled in by the probe.
const ScreenBanks kTsengBanks = {
    0, 640, kBankBytes, kBankBytes, 0xA000, 0xA000,
    SetTsengMode, SelectReadBank, SelectWriteBank};

}  // namespace

int DetectTsengBanks(ScreenBanks* banks) {
  uint16_t crtc = CrtcIndexPort();
  uint16_t mode_control = (uint16_t)(crtc + 4);
  uint8_t old_index = PortRead(crtc);
  PortWrite(kHerculesCompatibility, 0x03);
  PortWrite(mode_control, 0xA0);
  int kind = kAdapterNone;
  long memory_kb = 512;  // what every ET3000 that shows mode 2Eh has
  if (PortBitsHold(kSegmentSelect, 0x3F)) {
    kind = IndexedBitsHold(crtc, 0x33, 0x0F) ? kAdapterEt4000 : kAdapterEt3000;
    if (kind == kAdapterEt4000) memory_kb = Et4000MemoryKB(crtc);
  }
  PortWrite(crtc, old_index);
  PortWrite(mode_control, 0x29);
  PortWrite(kHerculesCompatibility, 0x01);
  if (kind == kAdapterNone) return kind;

  g_read_shift = kind == kAdapterEt4000 ? 4 : 3;
  g_segment_bits = kind == kAdapterEt4000 ? 0x00 : 0x40;
  *banks = kTsengBanks;
  banks->memory_kb = memory_kb;
  return kind;
}
