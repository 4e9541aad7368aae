// Paradise / Western Digital PVGA1A and WD90C without a VESA BIOS: BIOS
// mode 5Fh, one 64 KB window at A000h that starts at any 4 KB step of
// video memory, chosen in PR0A (graphics controller index 09h).
//
// Identification, the lock test: with PR5 (index 0Fh) locked, the bank
// bits of PR0A do not take a write; with 05h in PR5 they do. PR1 (index
// 0Bh) bits 6-7 give the memory. PR0A and PR5 end as they were found.
#include "platform/dos/vesa/screen_banks.h"

#include "platform/dos/vesa/port_io.h"
#include "platform/dos/vesa/vga_registers.h"

namespace {

enum { kBankA = 0x09, kMemorySize = 0x0B, kLock = 0x0F };
enum { kLocked = 0x00, kUnlocked = 0x05 };
enum { kParadiseMode640x480 = 0x5F };

void SelectBank(uint16_t bank) {
  WriteIndexed(kGraphicsIndex, kBankA, (uint8_t)bank);
}

int SetParadiseMode(void) {
  if (!SetBiosModeChecked(kParadiseMode640x480)) return 0;
  // The bank register takes writes only while PR5 is open, whatever the
  // BIOS left in it.
  WriteIndexed(kGraphicsIndex, kLock, kUnlocked);
  return 1;
}

// Rows of 640 bytes; one 64 KB window at A000h, moved in 4 KB steps. The
// memory is filled in by the probe.
const ScreenBanks kParadiseBanks = {
    0, 640, 4096, 65536, 0xA000, 0xA000,
    SetParadiseMode, SelectBank, SelectBank};

}  // namespace

int DetectParadiseBanks(ScreenBanks* banks) {
  uint8_t old_index = PortRead(kGraphicsIndex);
  uint8_t old_lock = ReadIndexed(kGraphicsIndex, kLock);
  WriteIndexed(kGraphicsIndex, kLock, kLocked);
  int held_when_locked = IndexedBitsHold(kGraphicsIndex, kBankA, 0x7F);
  WriteIndexed(kGraphicsIndex, kLock, kUnlocked);
  int held_when_open = IndexedBitsHold(kGraphicsIndex, kBankA, 0x7F);
  uint8_t memory_code = (uint8_t)(ReadIndexed(kGraphicsIndex, kMemorySize) >> 6);
  WriteIndexed(kGraphicsIndex, kLock, old_lock);
  PortWrite(kGraphicsIndex, old_index);
  if (held_when_locked || !held_when_open) return kAdapterNone;

  *banks = kParadiseBanks;
  banks->memory_kb = memory_code == 3 ? 1024 : memory_code == 2 ? 512 : 256;
  return kAdapterParadise;
}
