#include "tests/dos/pixtak/emulated_vesa.h"

#include "platform/common/font_8x14.h"
#include "platform/dos/vesa/vesa_bios.h"

#include <cstdio>
#include <cstring>

namespace {

EmulatedAdapter g_adapter;

void PutWord(uint8_t* bytes, int offset, uint16_t value) {
  bytes[offset] = (uint8_t)(value & 0xFF);
  bytes[offset + 1] = (uint8_t)(value >> 8);
}

// The linear address of segment:offset through the window, or fails the
// check when the access leaves the window or the memory.
bool Reach(uint16_t segment, uint32_t offset, uint32_t count, size_t* address) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  uint32_t window_bytes = (uint32_t)c.window_kb * 1024;
  if (window_bytes > 65536) window_bytes = 65536;
  size_t start = (size_t)g_adapter.window_position * c.granularity_kb * 1024;
  char fault[160];
  if (segment != c.segment || g_adapter.mode != 0x101 ||
      (uint64_t)offset + count > window_bytes ||
      start + offset + count > g_adapter.memory.size()) {
    snprintf(fault, sizeof fault,
             "access %04X:%u+%u, window %u (%u bytes), mode %X", segment,
             offset, count, g_adapter.window_position, window_bytes,
             g_adapter.mode);
    g_adapter.faults.push_back(fault);
    return false;
  }
  *address = start + offset;
  return true;
}

}  // namespace

void EmulatedAdapterReset(const EmulatedAdapterConfig& config) {
  g_adapter = EmulatedAdapter();
  g_adapter.config = config;
  g_adapter.memory.assign((size_t)config.memory_64k * 65536, 0x5A);
}

EmulatedAdapter& EmulatedAdapterState(void) { return g_adapter; }

uint8_t EmulatedPixel(int x, int y) {
  return g_adapter.memory[(size_t)y * g_adapter.config.pitch + x];
}

uint16_t VesaGetControllerInfo(uint8_t* info) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  if (!c.answers) return 0x0100;
  memset(info, 0, kVesaControllerInfoBytes);
  memcpy(info, c.signature, strlen(c.signature));
  PutWord(info, 0x04, 0x0200);
  PutWord(info, 0x12, c.memory_64k);
  return kVesaSuccess;
}

uint16_t VesaGetModeInfo(uint16_t mode, uint8_t* info) {
  const EmulatedAdapterConfig& c = g_adapter.config;
  if (mode != 0x101 || !c.mode_101h) return 0x0100;
  memset(info, 0, kVesaModeInfoBytes);
  PutWord(info, 0x00, c.mode_attributes);
  info[0x02] = c.window_a;
  PutWord(info, 0x04, c.granularity_kb);
  PutWord(info, 0x06, c.window_kb);
  PutWord(info, 0x08, c.segment);
  PutWord(info, 0x10, c.pitch);
  PutWord(info, 0x12, 640);
  PutWord(info, 0x14, 480);
  return kVesaSuccess;
}

uint16_t VesaSetMode(uint16_t mode) {
  if (mode != 0x101 || !g_adapter.config.mode_101h) return 0x0100;
  g_adapter.mode = 0x101;
  return kVesaSuccess;
}

uint16_t VesaSetWindowA(uint16_t position) {
  g_adapter.window_position = position;
  ++g_adapter.window_switches;
  return kVesaSuccess;
}

void BiosSetTextMode3(void) { g_adapter.mode = 3; }

void DacWriteRegisters(uint8_t first, const uint8_t* levels, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) {
      uint8_t level = levels[3 * i + c];
      if (level > 63) g_adapter.faults.push_back("DAC level above 63");
      // The register index wraps as the VGA's does.
      g_adapter.dac[(first + i) & 0xFF][c] = (uint8_t)(level & 0x3F);
    }
  }
}

void WindowFill(uint16_t segment, uint32_t offset, uint8_t colour,
                uint32_t count) {
  size_t address;
  if (Reach(segment, offset, count, &address))
    memset(&g_adapter.memory[address], colour, count);
}

void WindowWrite(uint16_t segment, uint32_t offset, const uint8_t* source,
                 uint32_t count) {
  size_t address;
  if (Reach(segment, offset, count, &address))
    memcpy(&g_adapter.memory[address], source, count);
}

void WindowRead(uint16_t segment, uint32_t offset, uint8_t* destination,
                uint32_t count) {
  size_t address;
  if (Reach(segment, offset, count, &address))
    memcpy(destination, &g_adapter.memory[address], count);
}

uint8_t WindowPeek(uint16_t segment, uint32_t offset) {
  size_t address;
  return Reach(segment, offset, 1, &address) ? g_adapter.memory[address] : 0;
}

void WindowPoke(uint16_t segment, uint32_t offset, uint8_t value) {
  size_t address;
  if (Reach(segment, offset, 1, &address)) g_adapter.memory[address] = value;
}

void WindowDrawGlyphRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                         const char* text, uint32_t cells, int row_first,
                         int row_end, const uint32_t patterns[16]) {
  ++g_adapter.glyph_draws;
  if (row_end <= row_first || cells == 0) return;
  size_t address;
  uint32_t span = (uint32_t)(row_end - row_first - 1) * pitch + 8 * cells;
  if (!Reach(segment, offset, span, &address)) return;
  for (uint32_t i = 0; i < cells; ++i) {
    for (int row = row_first; row < row_end; ++row) {
      uint8_t bits = kFont8x14[(unsigned char)text[i]][row];
      uint8_t* out = &g_adapter.memory[address + (size_t)(row - row_first) * pitch + 8 * i];
      memcpy(out, &patterns[bits >> 4], 4);
      memcpy(out + 4, &patterns[bits & 0x0F], 4);
    }
  }
}
