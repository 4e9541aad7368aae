#include "tests/dos/svga_kit/emulated_adapter.h"

#include "platform/common/font_8x14.h"
#include "platform/dos/vesa/port_io.h"
#include "platform/dos/vesa/vesa_bios.h"

#include <cstdio>
#include <cstring>

namespace {

EmulatedAdapter g_adapter;

bool Is(EmulatedChip chip) { return g_adapter.config.chip == chip; }
bool IsTseng() { return Is(EmulatedChip::kEt3000) || Is(EmulatedChip::kEt4000); }

void PutWord(uint8_t* bytes, int offset, uint16_t value) {
  bytes[offset] = (uint8_t)(value & 0xFF);
  bytes[offset + 1] = (uint8_t)(value >> 8);
}

void Fault(const std::string& text) { g_adapter.faults.push_back(text); }

// Where a window access lands: the start of the window in video memory
// and its size, or false when the chip shows nothing there that way.
bool WindowFor(uint16_t segment, bool write, size_t* start, uint32_t* bytes) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  uint8_t select = g_adapter.registers.segment_select;
  *bytes = 65536;
  switch (c.chip) {
    case EmulatedChip::kVesa: {
      if (g_adapter.mode != 0x101) return false;
      uint8_t needs = write ? 0x05 : 0x03;
      const uint8_t attributes[2] = {c.window_a, c.window_b};
      const uint16_t segments[2] = {c.segment_a, c.segment_b};
      for (int w = 0; w < 2; ++w) {
        if ((attributes[w] & needs) != needs || segments[w] != segment) continue;
        *bytes = (uint32_t)c.window_kb * 1024;
        if (*bytes > 65536) *bytes = 65536;
        *start = (size_t)g_adapter.window_position[w] * c.granularity_kb * 1024;
        return true;
      }
      return false;
    }
    case EmulatedChip::kEt4000:
      if (g_adapter.mode != 0x2E || segment != 0xA000) return false;
      *start = (size_t)(write ? select & 0x0F : select >> 4) * 65536;
      return true;
    case EmulatedChip::kEt3000:
      // Bits 6-7 = 01b: 64 KB segments at A000h.
      if (g_adapter.mode != 0x2E || segment != 0xA000 || (select >> 6) != 1)
        return false;
      *start = (size_t)(write ? select & 0x07 : (select >> 3) & 0x07) * 65536;
      return true;
    case EmulatedChip::kParadise:
      if (g_adapter.mode != 0x5F || segment != 0xA000) return false;
      *start = (size_t)(g_adapter.registers.graphics[0x09] & 0x7F) * 4096;
      return true;
    case EmulatedChip::kPlainVga:
      return false;
  }
  return false;
}

// The address of segment:offset in video memory, or fails the check when
// the access leaves its window or the memory.
bool Reach(uint16_t segment, uint32_t offset, uint32_t count, bool write,
           size_t* address) {
  size_t start = 0;
  uint32_t bytes = 0;
  if (!WindowFor(segment, write, &start, &bytes) ||
      (uint64_t)offset + count > bytes ||
      start + offset + count > g_adapter.memory.size()) {
    char fault[160];
    snprintf(fault, sizeof fault, "%s %04X:%u+%u, window start %zu, mode %X",
             write ? "write" : "read", segment, offset, count, start,
             g_adapter.mode);
    Fault(fault);
    return false;
  }
  *address = start + offset;
  return true;
}

// CRTC register index: on every chip 00h-18h are plain VGA registers;
// the ET4000 adds 33h and 35h (always open) and the others above 18h
// (behind the key), among them 37h, its memory configuration.
bool CrtcExists(uint8_t index) {
  if (index <= 0x18) return true;
  return Is(EmulatedChip::kEt4000) && index >= 0x30 && index <= 0x37;
}

bool CrtcOpen(uint8_t index) {
  if (!CrtcExists(index)) return false;
  return index <= 0x18 || index == 0x33 || index == 0x35 ||
         g_adapter.tseng_key_open;
}

// Graphics controller index: 00h-08h on every VGA; a Paradise chip adds
// PR0A-PR4 (09h-0Eh), which take writes only while PR5 (0Fh) holds 05h,
// and PR5 itself; PR1 (0Bh) reports the memory.
bool GraphicsExists(uint8_t index) {
  if (index == 0x09 && g_adapter.config.plain_graphics_09) return true;
  return index <= 0x08 || (Is(EmulatedChip::kParadise) && index <= 0x0F);
}

bool ParadiseOpen() { return (g_adapter.registers.graphics[0x0F] & 0x07) == 5; }

void WriteGraphics(uint8_t index, uint8_t value) {
  EmulatedRegisters& r = g_adapter.registers;
  if (!GraphicsExists(index)) return;
  if (index >= 0x09 && index <= 0x0E && Is(EmulatedChip::kParadise) &&
      !ParadiseOpen())
    return;
  if (index == 0x0B) return;  // the memory bits are the board's
  if (index == 0x09 && g_adapter.mode == 0x5F) ++g_adapter.bank_switches;
  r.graphics[index] = value;
}

void WriteDac(uint8_t level) {
  if (level > 63) Fault("DAC level above 63");
  g_adapter.dac[g_adapter.dac_index][g_adapter.dac_component] =
      (uint8_t)(level & 0x3F);
  if (++g_adapter.dac_component == 3) {
    g_adapter.dac_component = 0;
    g_adapter.dac_index = (g_adapter.dac_index + 1) & 0xFF;  // wraps as the VGA's
  }
}

}  // namespace

bool EmulatedRegisters::operator==(const EmulatedRegisters& other) const {
  return crtc_index == other.crtc_index &&
         memcmp(crtc, other.crtc, sizeof crtc) == 0 &&
         graphics_index == other.graphics_index &&
         memcmp(graphics, other.graphics, sizeof graphics) == 0 &&
         segment_select == other.segment_select;
}

void EmulatedAdapterReset(const EmulatedAdapterConfig& config) {
  g_adapter = EmulatedAdapter();
  g_adapter.config = config;
  g_adapter.memory.assign((size_t)config.memory_64k * 65536, 0x5A);
  EmulatedRegisters& r = g_adapter.registers;
  // Text mode values that a probe must leave as they are.
  for (int i = 0; i <= 0x18; ++i) r.crtc[i] = (uint8_t)(0x40 + i);
  for (int i = 0; i <= 0x08; ++i) r.graphics[i] = (uint8_t)(0x20 + i);
  r.crtc_index = 0x0E;
  r.graphics_index = 0x06;
  if (config.chip == EmulatedChip::kEt4000) {
    r.crtc[0x33] = 0x00;
    r.crtc[0x37] = config.et4000_configuration;
  }
  if (config.chip == EmulatedChip::kEt3000) r.segment_select = 0x40;
  if (config.chip == EmulatedChip::kParadise) {
    r.graphics[0x09] = 0x00;
    r.graphics[0x0B] = config.paradise_memory;
    r.graphics[0x0F] = 0x00;  // locked
  }
}

EmulatedAdapter& EmulatedAdapterState(void) { return g_adapter; }

uint8_t EmulatedPixel(int x, int y) {
  return g_adapter.memory[(size_t)y * g_adapter.config.pitch + x];
}

uint8_t PortRead(uint16_t port) {
  EmulatedRegisters& r = g_adapter.registers;
  switch (port) {
    case 0x3CC: return 0x67;  // colour: the CRT controller at 3D4h
    case 0x3D4: return r.crtc_index;
    case 0x3D5: return CrtcOpen(r.crtc_index) ? r.crtc[r.crtc_index] : 0xFF;
    case 0x3CE: return r.graphics_index;
    case 0x3CF:
      return GraphicsExists(r.graphics_index) ? r.graphics[r.graphics_index] : 0xFF;
    case 0x3CD: return IsTseng() ? r.segment_select : 0xFF;
    default: return 0xFF;
  }
}

void PortWrite(uint16_t port, uint8_t value) {
  EmulatedRegisters& r = g_adapter.registers;
  switch (port) {
    case 0x3C8:
      g_adapter.dac_index = value;
      g_adapter.dac_component = 0;
      return;
    case 0x3C9: WriteDac(value); return;
    case 0x3D4: r.crtc_index = value; return;
    case 0x3D5:
      if (CrtcOpen(r.crtc_index) && r.crtc_index != 0x37)
        r.crtc[r.crtc_index] = value;
      return;
    case 0x3CE: r.graphics_index = value; return;
    case 0x3CF: WriteGraphics(r.graphics_index, value); return;
    case 0x3CD:
      if (!IsTseng()) return;
      if (g_adapter.mode == 0x2E) ++g_adapter.bank_switches;
      r.segment_select = value;
      return;
    case 0x3BF: g_adapter.hercules_compatibility = value; return;
    case 0x3D8:
      if (value == 0xA0 && g_adapter.hercules_compatibility == 0x03)
        g_adapter.tseng_key_open = true;
      if (value == 0x29) g_adapter.tseng_key_open = false;
      return;
    default:
      Fault("write to port " + std::to_string(port));
  }
}

uint16_t VesaGetControllerInfo(uint8_t* info) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  if (!Is(EmulatedChip::kVesa) || !c.answers) return 0x0100;
  memset(info, 0, kVesaControllerInfoBytes);
  memcpy(info, c.signature, strlen(c.signature));
  PutWord(info, 0x04, 0x0200);
  PutWord(info, 0x12, c.memory_64k);
  return kVesaSuccess;
}

uint16_t VesaGetModeInfo(uint16_t mode, uint8_t* info) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  if (!Is(EmulatedChip::kVesa) || mode != 0x101 || !c.mode_101h) return 0x0100;
  memset(info, 0, kVesaModeInfoBytes);
  PutWord(info, 0x00, c.mode_attributes);
  info[0x02] = c.window_a;
  info[0x03] = c.window_b;
  PutWord(info, 0x04, c.granularity_kb);
  PutWord(info, 0x06, c.window_kb);
  PutWord(info, 0x08, c.segment_a);
  PutWord(info, 0x0A, c.segment_b);
  PutWord(info, 0x10, c.pitch);
  PutWord(info, 0x12, 640);
  PutWord(info, 0x14, 480);
  return kVesaSuccess;
}

// A mode set loads the BIOS's own colours into the registers, as a real
// BIOS does; these are the register's number in every component.
static void LoadDefaultColours(void) {
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) g_adapter.dac[i][c] = (uint8_t)(i & 0x3F);
}

uint16_t VesaSetMode(uint16_t mode) {
  if (!Is(EmulatedChip::kVesa) || mode != 0x101 || !g_adapter.config.mode_101h)
    return 0x0100;
  g_adapter.mode = 0x101;
  LoadDefaultColours();
  return kVesaSuccess;
}

uint16_t VesaSetWindow(uint8_t window, uint16_t position) {
  if (!Is(EmulatedChip::kVesa) || window > 1) return 0x0100;
  g_adapter.window_position[window] = position;
  ++g_adapter.bank_switches;
  return kVesaSuccess;
}

// Like the chips' BIOSes, a mode the adapter does not have leaves the
// mode as it was. Setting a mode resets the bank registers; the Paradise
// BIOS here also locks PR5 again, the strictest a BIOS may leave it.
void BiosSetMode(uint8_t mode) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  EmulatedRegisters& r = g_adapter.registers;
  bool takes = mode == 3 ||
               (mode == 0x2E && IsTseng() && c.chip_mode_takes) ||
               (mode == 0x5F && Is(EmulatedChip::kParadise) && c.chip_mode_takes);
  if (!takes) return;
  g_adapter.mode = mode;
  LoadDefaultColours();
  if (IsTseng()) r.segment_select = Is(EmulatedChip::kEt3000) ? 0x40 : 0x00;
  if (Is(EmulatedChip::kParadise)) {
    r.graphics[0x09] = 0;
    r.graphics[0x0F] = 0;
  }
}

uint8_t BiosCurrentMode(void) { return (uint8_t)(g_adapter.mode & 0xFF); }

void WindowFill(uint16_t segment, uint32_t offset, uint8_t colour,
                uint32_t count) {
  size_t address;
  if (Reach(segment, offset, count, true, &address))
    memset(&g_adapter.memory[address], colour, count);
}

void WindowWrite(uint16_t segment, uint32_t offset, const uint8_t* source,
                 uint32_t count) {
  size_t address;
  if (Reach(segment, offset, count, true, &address))
    memcpy(&g_adapter.memory[address], source, count);
}

void WindowRead(uint16_t segment, uint32_t offset, uint8_t* destination,
                uint32_t count) {
  size_t address;
  if (Reach(segment, offset, count, false, &address))
    memcpy(destination, &g_adapter.memory[address], count);
}

void WindowWriteRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                     const uint8_t* source, uint32_t width, uint32_t stride,
                     uint32_t rows) {
  for (uint32_t row = 0; row < rows; ++row)
    WindowWrite(segment, offset + row * pitch, source + row * stride, width);
}

void WindowReadRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                    uint8_t* destination, uint32_t width, uint32_t stride,
                    uint32_t rows) {
  for (uint32_t row = 0; row < rows; ++row)
    WindowRead(segment, offset + row * pitch, destination + row * stride, width);
}

void WindowFillColumn(uint16_t segment, uint32_t offset, uint32_t pitch,
                      uint8_t colour, uint32_t rows) {
  for (uint32_t row = 0; row < rows; ++row) WindowPoke(segment, offset + row * pitch, colour);
}

void WindowFillRows(uint16_t segment, uint32_t offset, uint32_t pitch, uint8_t colour,
                    uint32_t width, uint32_t rows) {
  for (uint32_t row = 0; row < rows; ++row) WindowFill(segment, offset + row * pitch, colour, width);
}

uint8_t WindowPeek(uint16_t segment, uint32_t offset) {
  size_t address;
  return Reach(segment, offset, 1, false, &address) ? g_adapter.memory[address] : 0;
}

void WindowPoke(uint16_t segment, uint32_t offset, uint8_t value) {
  size_t address;
  if (Reach(segment, offset, 1, true, &address)) g_adapter.memory[address] = value;
}

void WindowDrawGlyphRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                         const char* text, uint32_t cells, int row_first,
                         int row_end, const uint32_t patterns[16]) {
  ++g_adapter.glyph_draws;
  if (row_end <= row_first || cells == 0) return;
  size_t address;
  uint32_t span = (uint32_t)(row_end - row_first - 1) * pitch + 8 * cells;
  if (!Reach(segment, offset, span, true, &address)) return;
  for (uint32_t i = 0; i < cells; ++i) {
    for (int row = row_first; row < row_end; ++row) {
      uint8_t bits = kFont8x14[(unsigned char)text[i]][row];
      uint8_t* out = &g_adapter.memory[address + (size_t)(row - row_first) * pitch + 8 * i];
      memcpy(out, &patterns[bits >> 4], 4);
      memcpy(out + 4, &patterns[bits & 0x0F], 4);
    }
  }
}

// As the real routine: the pairs of rows 0-1 and 12-13 that are blank in a
// glyph are left as the screen holds them.
void WindowDrawGlyphsOverBackground(uint16_t segment, uint32_t offset, uint32_t pitch,
                                    const char* text, uint32_t cells,
                                    const uint32_t patterns[16]) {
  ++g_adapter.glyph_draws;
  if (cells == 0) return;
  size_t address;
  uint32_t span = (uint32_t)(kGlyphHeight - 1) * pitch + 8 * cells;
  if (!Reach(segment, offset, span, true, &address)) return;
  for (uint32_t i = 0; i < cells; ++i) {
    const uint8_t* glyph = kFont8x14[(unsigned char)text[i]];
    for (int row = 0; row < kGlyphHeight; ++row) {
      int pair = row & ~1;
      if ((pair == 0 || pair == 12) && glyph[pair] == 0 && glyph[pair + 1] == 0) continue;
      uint8_t bits = glyph[row];
      uint8_t* out = &g_adapter.memory[address + (size_t)row * pitch + 8 * i];
      memcpy(out, &patterns[bits >> 4], 4);
      memcpy(out + 4, &patterns[bits & 0x0F], 4);
    }
  }
}
