// A VESA BIOS: mode 101h (640x480, 256 colours) and its windows.
//
// The adapter counts only when the BIOS answers with the "VESA" signature
// and mode 101h is usable as the kit draws it: supported by the hardware,
// a window that can be read and one that can be written (window A for
// both on most cards; some read through window B and write through A),
// with a nonzero granularity no larger than the window. An adapter that
// fails any of these counts as absent, so pixtak ends before it leaves
// text mode rather than drawing on a screen it cannot reach.
#include "platform/dos/vesa/screen_banks.h"

#include "platform/graphics_kit.h"
#include "platform/dos/vesa/vesa_bios.h"

#include <cstring>

namespace {

enum { kMode640x480 = 0x101 };
enum { kWindowExists = 0x01, kWindowReadable = 0x02, kWindowWritable = 0x04 };
enum { kModeSupported = 0x01 };
// Window offsets are 16-bit: a window larger than a segment is used only
// up to the segment's end.
const uint32_t kSegmentBytes = 65536;

// The controller information, then the mode information: the first is
// done with before the second is read.
uint8_t g_info[kVesaControllerInfoBytes];

uint16_t ReadWord(int offset) {
  return (uint16_t)(g_info[offset] | (g_info[offset + 1] << 8));
}

void SelectWindowA(uint16_t bank) { VesaSetWindow(0, bank); }
void SelectWindowB(uint16_t bank) { VesaSetWindow(1, bank); }

int SetVesaMode(void) { return VesaSetMode(kMode640x480) == kVesaSuccess; }

// The first window, A (0) or B (1), that exists and allows access; -1
// when neither does.
int WindowFor(uint8_t access) {
  uint8_t needs = (uint8_t)(kWindowExists | access);
  for (int window = 0; window < 2; ++window) {
    if ((g_info[0x02 + window] & needs) == needs) return window;
  }
  return -1;
}

}  // namespace

int DetectVesaBanks(ScreenBanks* banks) {
  memset(g_info, 0, sizeof g_info);
  if (VesaGetControllerInfo(g_info) != kVesaSuccess ||
      memcmp(g_info, "VESA", 4) != 0)
    return kAdapterNone;
  banks->memory_kb = (long)ReadWord(0x12) * 64;

  memset(g_info, 0, kVesaModeInfoBytes);
  if (VesaGetModeInfo(kMode640x480, g_info) != kVesaSuccess ||
      !(g_info[0x00] & kModeSupported))
    return kAdapterNone;
  int reader = WindowFor(kWindowReadable);
  int writer = WindowFor(kWindowWritable);
  if (reader < 0 || writer < 0) return kAdapterNone;
  banks->read_segment = ReadWord(0x08 + 2 * reader);
  banks->write_segment = ReadWord(0x08 + 2 * writer);
  banks->step_bytes = (uint32_t)ReadWord(0x04) * 1024;
  uint32_t window_bytes = (uint32_t)ReadWord(0x06) * 1024;
  if (window_bytes > kSegmentBytes) window_bytes = kSegmentBytes;
  banks->window_bytes = window_bytes;
  banks->pitch = ReadWord(0x10);
  if (banks->step_bytes == 0 || banks->step_bytes > window_bytes ||
      banks->read_segment == 0 || banks->write_segment == 0 ||
      banks->pitch < (uint32_t)kScreenWidth)
    return kAdapterNone;
  banks->set_mode = SetVesaMode;
  banks->select_read = reader ? SelectWindowB : SelectWindowA;
  banks->select_write = writer ? SelectWindowB : SelectWindowA;
  return reader == writer ? kAdapterVesa : kAdapterVesaTwoWindows;
}
