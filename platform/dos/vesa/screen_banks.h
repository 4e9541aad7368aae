// How an adapter shows its video memory to the DOS kit, one implementation
// per adapter kind: the screen of its 640x480 mode with 256 colours lies at
// linear addresses y * pitch + x, seen through a read window and a write
// window (one and the same on most adapters). Selecting bank n in a window
// shows the window_bytes from address n * step_bytes on.
//
// DetectAdapter tries the kinds in turn and keeps the first that answers;
// the span drawing and the window mapping above this interface are the
// same for all of them.
#ifndef PLATFORM_DOS_VESA_SCREEN_BANKS_H
#define PLATFORM_DOS_VESA_SCREEN_BANKS_H

#include <cstdint>

// The adapter kinds; DetectAdapter's nonzero result names one.
enum AdapterKind {
  kAdapterNone = 0,
  kAdapterVesa = 1,             // VESA BIOS, one window for reads and writes
  kAdapterVesaTwoWindows = 2,   // VESA BIOS, reads and writes in two windows
  kAdapterEt3000 = 3,
  kAdapterEt4000 = 4,
  kAdapterParadise = 5,         // PVGA1A and WD90C
};

struct ScreenBanks {
  long memory_kb;
  uint32_t pitch;
  uint32_t step_bytes;
  uint32_t window_bytes;        // at most 64 KB, at least step_bytes
  uint16_t read_segment;
  uint16_t write_segment;
  // Sets the mode; 1 when it took.
  int (*set_mode)(void);
  // Bank selection; one function for both when reads and writes share a
  // window, so that moving it for one moves it for the other.
  void (*select_read)(uint16_t bank);
  void (*select_write)(uint16_t bank);
};

// Each fills banks and returns its kind when its adapter is present and
// usable, else returns kAdapterNone (banks may then hold some fields).
// A probe leaves the registers of any other adapter as it found them.
int DetectVesaBanks(ScreenBanks* banks);
int DetectTsengBanks(ScreenBanks* banks);
int DetectParadiseBanks(ScreenBanks* banks);


#endif
