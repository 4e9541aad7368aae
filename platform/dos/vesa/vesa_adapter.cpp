// The adapter side of the DOS graphics kit: detection by the VESA BIOS, mode
// 101h (640x480, 256 colours), the colour registers, text mode 3 on
// leaving, and the bank window through which the screen is drawn.
//
// DetectAdapter accepts an adapter only when the BIOS answers with the
// "VESA" signature and mode 101h is usable as the kit draws it: supported
// by the hardware, window A present, readable and writable, with a nonzero
// granularity no larger than the window. An adapter that fails any of
// these counts as absent, so pixtak ends before it leaves text mode rather
// than drawing on a screen it cannot reach.
#include "platform/common/drawing_rules.h"
#include "platform/dos/vesa/vesa_bios.h"
#include "platform/dos/vesa/vesa_screen.h"
#include "platform/graphics_kit.h"

#include <cstring>

namespace {

enum { kMode640x480 = 0x101 };
enum { kWindowExists = 0x01, kWindowReadable = 0x02, kWindowWritable = 0x04 };
enum { kModeSupported = 0x01 };
// Window offsets are 16-bit: a window larger than a segment is used only
// up to the segment's end.
const uint32_t kSegmentBytes = 65536;

uint8_t g_controller_info[kVesaControllerInfoBytes];
uint8_t g_mode_info[kVesaModeInfoBytes];
uint8_t g_levels[3 * 256];

int g_detected;
long g_memory_kb;
uint16_t g_window_segment;
uint32_t g_granularity_bytes;
uint32_t g_window_bytes;
uint32_t g_pitch;

int g_active;
int g_window_known;
uint32_t g_window_start;

uint16_t ReadWord(const uint8_t* bytes, int offset) {
  return (uint16_t)(bytes[offset] | (bytes[offset + 1] << 8));
}

// Reads the mode information of mode 101h and keeps what the window
// mapping needs. 0 when the mode cannot be drawn as this kit draws.
int ReadModeInfo(void) {
  memset(g_mode_info, 0, sizeof g_mode_info);
  if (VesaGetModeInfo(kMode640x480, g_mode_info) != kVesaSuccess) return 0;
  uint16_t attributes = ReadWord(g_mode_info, 0x00);
  uint8_t window_a = g_mode_info[0x02];
  uint32_t granularity_kb = ReadWord(g_mode_info, 0x04);
  uint32_t window_kb = ReadWord(g_mode_info, 0x06);
  uint16_t segment = ReadWord(g_mode_info, 0x08);
  uint32_t pitch = ReadWord(g_mode_info, 0x10);
  const uint8_t window_needs = kWindowExists | kWindowReadable | kWindowWritable;
  if (!(attributes & kModeSupported)) return 0;
  if ((window_a & window_needs) != window_needs) return 0;
  if (granularity_kb == 0 || window_kb == 0 || segment == 0) return 0;
  if (pitch < (uint32_t)kScreenWidth) return 0;
  g_granularity_bytes = granularity_kb * 1024;
  g_window_bytes = window_kb * 1024;
  if (g_window_bytes > kSegmentBytes) g_window_bytes = kSegmentBytes;
  if (g_granularity_bytes > g_window_bytes) return 0;
  g_window_segment = segment;
  g_pitch = pitch;
  return 1;
}

// Moves window A so that it holds address, unless it already does. Gives
// the offset of address in the window and the bytes left from there to
// the window's end (at least 1, as the granularity fits in the window).
uint32_t MapWindow(uint32_t address, uint32_t* offset) {
  if (!g_window_known || address < g_window_start ||
      address - g_window_start >= g_window_bytes) {
    uint32_t position = address / g_granularity_bytes;
    VesaSetWindowA((uint16_t)position);
    g_window_start = position * g_granularity_bytes;
    g_window_known = 1;
  }
  *offset = address - g_window_start;
  return g_window_bytes - *offset;
}

uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

int DetectAdapter(void) {
  g_detected = 0;
  g_memory_kb = 0;
  memset(g_controller_info, 0, sizeof g_controller_info);
  if (VesaGetControllerInfo(g_controller_info) != kVesaSuccess) return 0;
  if (memcmp(g_controller_info, "VESA", 4) != 0) return 0;
  if (!ReadModeInfo()) return 0;
  g_memory_kb = (long)ReadWord(g_controller_info, 0x12) * 64;
  g_detected = 1;
  return 1;
}

int VideoMemoryKB(void) { return (int)g_memory_kb; }

int SetMode640x480(void) {
  if (!g_detected || g_memory_kb < kMinimumVideoKB) return 0;
  if (g_pitch * kScreenHeight > (uint32_t)g_memory_kb * 1024) return 0;
  if (VesaSetMode(kMode640x480) != kVesaSuccess) return 0;
  g_active = 1;
  g_window_known = 0;
  // The BIOS clears the screen on most adapters; clearing here makes the
  // first frame black on all of them.
  for (long y = 0; y < kScreenHeight; ++y) {
    ScreenFill(ScreenAddress(0, y), 0, kScreenWidth);
  }
  return 1;
}

void SetTextMode(void) {
  BiosSetTextMode3();
  g_active = 0;
  g_window_known = 0;
}

int SetPalette(const uint8_t* rgb, int16_t first, int16_t last) {
  if (!PaletteRangeValid(first, last)) return 0;
  uint32_t count = (uint32_t)(last - first + 1);
  for (uint32_t i = 0; i < 3 * count; ++i) {
    g_levels[i] = (uint8_t)(rgb[3 * first + i] & 0x3F);
  }
  DacWriteRegisters((uint8_t)first, g_levels, count);
  return 1;
}

int ScreenActive(void) { return g_active; }

uint32_t ScreenAddress(long x, long y) {
  return (uint32_t)y * g_pitch + (uint32_t)x;
}

void ScreenFill(uint32_t address, uint8_t colour, uint32_t count) {
  while (count > 0) {
    uint32_t offset;
    uint32_t part = Smaller(count, MapWindow(address, &offset));
    WindowFill(g_window_segment, offset, colour, part);
    address += part;
    count -= part;
  }
}

void ScreenWrite(uint32_t address, const uint8_t* source, uint32_t count) {
  while (count > 0) {
    uint32_t offset;
    uint32_t part = Smaller(count, MapWindow(address, &offset));
    WindowWrite(g_window_segment, offset, source, part);
    address += part;
    source += part;
    count -= part;
  }
}

void ScreenRead(uint32_t address, uint8_t* destination, uint32_t count) {
  while (count > 0) {
    uint32_t offset;
    uint32_t part = Smaller(count, MapWindow(address, &offset));
    WindowRead(g_window_segment, offset, destination, part);
    address += part;
    destination += part;
    count -= part;
  }
}

uint8_t ScreenPeek(uint32_t address) {
  uint32_t offset;
  MapWindow(address, &offset);
  return WindowPeek(g_window_segment, offset);
}

void ScreenPoke(uint32_t address, uint8_t value) {
  uint32_t offset;
  MapWindow(address, &offset);
  WindowPoke(g_window_segment, offset, value);
}

int ScreenGlyphRows(uint32_t address, const char* text, uint32_t cells,
                    int row_first, int row_end, const uint32_t patterns[16]) {
  uint32_t offset;
  uint32_t room = MapWindow(address, &offset);
  uint32_t width = 8 * cells;
  if (room < width) return 0;
  uint32_t rows = (room - width) / g_pitch + 1;
  if (rows > (uint32_t)(row_end - row_first)) rows = (uint32_t)(row_end - row_first);
  WindowDrawGlyphRows(g_window_segment, offset, g_pitch, text, cells, row_first,
                      row_first + (int)rows, patterns);
  return (int)rows;
}
