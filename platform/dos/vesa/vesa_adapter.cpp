// The adapter side of the DOS graphics kit: detection (a VESA BIOS first,
// then the chipsets the kit knows), the 640x480 mode with 256 colours, the
// colour registers, text mode 3 on leaving, and the read and write windows
// through which the screen is drawn, moved through the detected adapter's
// bank interface (screen_banks.h).
#include "platform/common/drawing_rules.h"
#include "platform/common/font_8x14.h"
#include "platform/dos/vesa/port_io.h"
#include "platform/dos/vesa/screen_banks.h"
#include "platform/dos/vesa/vesa_bios.h"
#include "platform/dos/vesa/vesa_screen.h"
#include "platform/dos/vesa/vga_registers.h"
#include "platform/graphics_kit.h"

#include <cstring>

namespace {

// Where a window now shows video memory: the address of its first byte,
// or kNowhere, which lies so far beyond the screen that no address is
// found inside.
const uint32_t kNowhere = 0x80000000u;

int g_kind;
ScreenBanks g_banks;
int g_active;
uint32_t g_mode_sets;
uint32_t g_read_start = kNowhere;
uint32_t g_own_write_start = kNowhere;
// The write window's start: the read window's own when both share one.
uint32_t* g_write_start = &g_own_write_start;

// The bytes SetPalette last gave each colour register since the mode was
// set, whose registers nothing else in the program writes: a file's import
// loads the same palette as the one before, and each OUT to the colour
// registers costs as much as a few dozen instructions.
uint8_t g_palette[3 * 256];
int g_palette_known;

// How far each screen row was drawn since the mode was set or the screen
// filled, in units of four pixels from its left end: 0 for a row that
// holds g_clean_colour throughout, kRowUnits for one drawn to its right
// end. A fill in that colour (a file's first image) then stores only the
// drawn part of each row. Every write to video memory below widens the
// extents of its rows, but a fill in the clean colour itself, which leaves
// them as they were. 480 bytes.
enum { kRowUnits = kScreenWidth / 4 };
uint8_t g_row_drawn[kScreenHeight];
int g_clean_colour = -1;  // -1: no row is known

// rows rows from address down drawn from the left end of each to width
// bytes past address.
void MarkRows(uint32_t address, uint32_t width, uint32_t rows) {
  uint32_t row = address / g_banks.pitch;
  if (row >= kScreenHeight) return;
  if (rows > kScreenHeight - row) rows = kScreenHeight - row;
  uint32_t right = (address - row * g_banks.pitch + width + 3) / 4;
  uint8_t units = right >= kRowUnits ? (uint8_t)kRowUnits : (uint8_t)right;
  for (uint8_t* extent = g_row_drawn + row; rows > 0; --rows, ++extent) {
    if (*extent < units) *extent = units;
  }
}

// The rows that count bytes from address touch: those of a run that leaves
// its row (only the whole screen's fills do) in full.
void MarkBytes(uint32_t address, uint32_t count) {
  if (count == 0) return;
  uint32_t first = address / g_banks.pitch;
  uint32_t last = (address + count - 1) / g_banks.pitch;
  if (first == last) {
    MarkRows(address, count, 1);
  } else {
    MarkRows(first * g_banks.pitch, kScreenWidth, last - first + 1);
  }
}

void ForgetRows(void) { g_clean_colour = -1; }

void RowsClean(uint8_t colour) {
  memset(g_row_drawn, 0, sizeof g_row_drawn);
  g_clean_colour = colour;
}

void ForgetWindows(void) {
  g_read_start = kNowhere;
  g_own_write_start = kNowhere;
}

// Moves a window to the bank that holds address.
void MoveWindow(uint32_t* start, void (*select)(uint16_t), uint32_t address) {
  uint32_t bank = address / g_banks.step_bytes;
  select((uint16_t)bank);
  *start = bank * g_banks.step_bytes;
}

// The offset of address in the read (write) window, which is moved first
// unless it already holds address (one unsigned comparison: an address
// below the start wraps to a large offset). The bytes left from there to
// the window's end are window_bytes - offset, at least 1, as a bank step
// fits in the window.
uint32_t ReadOffset(uint32_t address) {
  if (address - g_read_start >= g_banks.window_bytes)
    MoveWindow(&g_read_start, g_banks.select_read, address);
  return address - g_read_start;
}

uint32_t WriteOffset(uint32_t address) {
  if (address - *g_write_start >= g_banks.window_bytes)
    MoveWindow(g_write_start, g_banks.select_write, address);
  return address - *g_write_start;
}

uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

int DetectAdapter(void) {
  // Detection runs in text mode: nothing is drawn until a mode is set.
  g_active = 0;
  ForgetWindows();
  ForgetRows();
  g_kind = DetectVesaBanks(&g_banks);
  if (g_kind == kAdapterNone) g_kind = DetectTsengBanks(&g_banks);
  if (g_kind == kAdapterNone) g_kind = DetectParadiseBanks(&g_banks);
  if (g_kind == kAdapterNone) g_banks.memory_kb = 0;
  g_write_start = g_banks.select_read == g_banks.select_write
                      ? &g_read_start
                      : &g_own_write_start;
  return g_kind;
}

int AdapterAbsenceExplained(void) { return 0; }

int VideoMemoryKB(void) { return (int)g_banks.memory_kb; }

int SetMode640x480(void) {
  if (g_kind == kAdapterNone || g_banks.memory_kb < kMinimumVideoKB) return 0;
  if (g_banks.pitch * kScreenHeight > (uint32_t)g_banks.memory_kb * 1024)
    return 0;
  if (!g_banks.set_mode()) return 0;
  g_active = 1;
  ++g_mode_sets;
  g_palette_known = 0;
  ForgetWindows();
  // The BIOS clears the screen on most adapters; clearing here makes the
  // first frame black on all of them.
  ForgetRows();
  for (long y = 0; y < kScreenHeight; ++y) {
    ScreenFill(ScreenAddress(0, y), 0, kScreenWidth);
  }
  RowsClean(0);
  return 1;
}

void SetTextMode(void) {
  BiosSetMode(3);
  g_active = 0;
  g_palette_known = 0;
  ForgetRows();
  ForgetWindows();
}

int SetPalette(const uint8_t* rgb, int16_t first, int16_t last) {
  if (!PaletteRangeValid(first, last)) return 0;
  size_t start = 3 * (size_t)first;
  size_t count = 3 * (size_t)(last - first + 1);
  if (g_palette_known && memcmp(g_palette + start, rgb + start, count) == 0) return 1;
  // A range given before the whole palette leaves the rest unknown.
  g_palette_known = g_palette_known || (first == 0 && last == 255);
  memcpy(g_palette + start, rgb + start, count);
  PortWrite(kDacWriteIndex, (uint8_t)first);
  for (long i = 3L * first; i < 3L * last + 3; ++i) {
    PortWrite(kDacData, (uint8_t)(rgb[i] & 0x3F));
  }
  return 1;
}

int ScreenActive(void) { return g_active; }

int ScreenAdapterKind(void) { return g_kind; }

uint32_t ScreenModeSets(void) { return g_mode_sets; }

uint32_t ScreenAddress(long x, long y) {
  return (uint32_t)y * g_banks.pitch + (uint32_t)x;
}

namespace {

void FillBytes(uint32_t address, uint8_t colour, uint32_t count) {
  while (count > 0) {
    uint32_t offset = WriteOffset(address);
    uint32_t part = Smaller(count, g_banks.window_bytes - offset);
    WindowFill(g_banks.write_segment, offset, colour, part);
    address += part;
    count -= part;
  }
}

void WriteBytes(uint32_t address, const uint8_t* source, uint32_t count) {
  while (count > 0) {
    uint32_t offset = WriteOffset(address);
    uint32_t part = Smaller(count, g_banks.window_bytes - offset);
    WindowWrite(g_banks.write_segment, offset, source, part);
    address += part;
    source += part;
    count -= part;
  }
}

}  // namespace

void ScreenFill(uint32_t address, uint8_t colour, uint32_t count) {
  if (colour != g_clean_colour) MarkBytes(address, count);
  FillBytes(address, colour, count);
}

void ScreenWrite(uint32_t address, const uint8_t* source, uint32_t count) {
  MarkBytes(address, count);
  WriteBytes(address, source, count);
}

namespace {

// colour into rows rows of width bytes from address down.
void FillRows(uint32_t address, uint8_t colour, uint32_t width, uint32_t rows);

}  // namespace

void ScreenFillScreen(uint8_t colour) {
  if (colour != g_clean_colour) {
    // One run from the first pixel to the last, the gaps between rows of a
    // wider pitch included: one string store per window, not one per row.
    FillBytes(0, colour, ScreenAddress(kScreenWidth - 1, kScreenHeight - 1) + 1);
  } else {
    // The rows drawn to the same extent (a line of text, a block) as one
    // move of rows each.
    long y = 0;
    while (y < kScreenHeight) {
      uint8_t units = g_row_drawn[y];
      long end = y + 1;
      while (end < kScreenHeight && g_row_drawn[end] == units) ++end;
      if (units != 0) FillRows(ScreenAddress(0, y), colour, 4u * units, (uint32_t)(end - y));
      y = end;
    }
  }
  RowsClean(colour);
}

void ScreenRead(uint32_t address, uint8_t* destination, uint32_t count) {
  while (count > 0) {
    uint32_t offset = ReadOffset(address);
    uint32_t part = Smaller(count, g_banks.window_bytes - offset);
    WindowRead(g_banks.read_segment, offset, destination, part);
    address += part;
    destination += part;
    count -= part;
  }
}

void ScreenPutRow(long x, long y, const uint8_t* source, uint32_t count) {
  if (!g_active) return;
  uint32_t right = ((uint32_t)x + count + 3) / 4;
  if (g_row_drawn[y] < right) g_row_drawn[y] = (uint8_t)right;
  uint32_t address = (uint32_t)y * g_banks.pitch + (uint32_t)x;
  uint32_t offset = address - *g_write_start;
  // Wholly inside the window as it stands: straight to the move.
  if (offset < g_banks.window_bytes && g_banks.window_bytes - offset >= count) {
    WindowWrite(g_banks.write_segment, offset, source, count);
    return;
  }
  WriteBytes(address, source, count);
}

namespace {

// Of rows rows of width bytes from offset in a window, how many lie wholly
// in it: 0 when the first crosses the window's end.
uint32_t RowsInWindow(uint32_t offset, uint32_t width, uint32_t rows) {
  uint32_t room = g_banks.window_bytes - offset;
  if (room < width) return 0;
  return Smaller((room - width) / g_banks.pitch + 1, rows);
}

}  // namespace

void ScreenWriteRows(uint32_t address, const uint8_t* source, uint32_t width,
                     uint32_t stride, uint32_t rows) {
  if (width == 0) return;
  MarkRows(address, width, rows);
  while (rows > 0) {
    uint32_t offset = WriteOffset(address);
    uint32_t whole = RowsInWindow(offset, width, rows);
    if (whole == 0) {
      WriteBytes(address, source, width);
      whole = 1;
    } else {
      WindowWriteRows(g_banks.write_segment, offset, g_banks.pitch, source, width,
                      stride, whole);
    }
    address += whole * g_banks.pitch;
    source += whole * stride;
    rows -= whole;
  }
}

void ScreenReadRows(uint32_t address, uint8_t* destination, uint32_t width,
                    uint32_t stride, uint32_t rows) {
  if (width == 0) return;
  while (rows > 0) {
    uint32_t offset = ReadOffset(address);
    uint32_t whole = RowsInWindow(offset, width, rows);
    if (whole == 0) {
      ScreenRead(address, destination, width);
      whole = 1;
    } else {
      WindowReadRows(g_banks.read_segment, offset, g_banks.pitch, destination, width,
                     stride, whole);
    }
    address += whole * g_banks.pitch;
    destination += whole * stride;
    rows -= whole;
  }
}

void ScreenFillColumn(uint32_t address, uint8_t colour, uint32_t rows) {
  if (colour != g_clean_colour) MarkRows(address, 1, rows);
  while (rows > 0) {
    uint32_t offset = WriteOffset(address);
    uint32_t whole = RowsInWindow(offset, 1, rows);
    WindowFillColumn(g_banks.write_segment, offset, g_banks.pitch, colour, whole);
    address += whole * g_banks.pitch;
    rows -= whole;
  }
}

namespace {

void FillRows(uint32_t address, uint8_t colour, uint32_t width, uint32_t rows) {
  while (rows > 0) {
    uint32_t offset = WriteOffset(address);
    uint32_t whole = RowsInWindow(offset, width, rows);
    if (whole == 0) {
      FillBytes(address, colour, width);
      whole = 1;
    } else {
      WindowFillRows(g_banks.write_segment, offset, g_banks.pitch, colour, width, whole);
    }
    address += whole * g_banks.pitch;
    rows -= whole;
  }
}

}  // namespace

void ScreenFillRows(uint32_t address, uint8_t colour, uint32_t width, uint32_t rows) {
  if (colour != g_clean_colour) MarkRows(address, width, rows);
  FillRows(address, colour, width, rows);
}

uint8_t ScreenPeek(uint32_t address) {
  return WindowPeek(g_banks.read_segment, ReadOffset(address));
}

void ScreenPoke(uint32_t address, uint8_t value) {
  MarkRows(address, 1, 1);
  WindowPoke(g_banks.write_segment, WriteOffset(address), value);
}

namespace {

// True when rows rows from address down hold colour from address to
// their right ends: none was drawn there since the last fill in it.
bool RowsCleanFrom(uint32_t address, uint8_t colour, uint32_t rows) {
  if (colour != g_clean_colour) return false;
  uint32_t row = address / g_banks.pitch;
  if (row + rows > kScreenHeight) return false;
  uint32_t column = address - row * g_banks.pitch;
  for (const uint8_t* extent = g_row_drawn + row; rows > 0; --rows, ++extent) {
    if ((uint32_t)*extent * 4u > column) return false;
  }
  return true;
}

}  // namespace

int ScreenGlyphRows(uint32_t address, const char* text, uint32_t cells,
                    int row_first, int row_end, uint8_t background,
                    const uint32_t patterns[16]) {
  uint32_t offset = WriteOffset(address);
  uint32_t room = g_banks.window_bytes - offset;
  uint32_t width = 8 * cells;
  if (room < width) return 0;
  uint32_t rows = (room - width) / g_banks.pitch + 1;
  if (rows > (uint32_t)(row_end - row_first)) rows = (uint32_t)(row_end - row_first);
  if (row_first == 0 && rows == (uint32_t)kGlyphHeight &&
      RowsCleanFrom(address, background, kGlyphHeight)) {
    MarkRows(address, width, rows);
    WindowDrawGlyphsOverBackground(g_banks.write_segment, offset, g_banks.pitch, text,
                                   cells, patterns);
    return (int)rows;
  }
  MarkRows(address, width, rows);
  WindowDrawGlyphRows(g_banks.write_segment, offset, g_banks.pitch, text, cells,
                      row_first, row_first + (int)rows, patterns);
  return (int)rows;
}
