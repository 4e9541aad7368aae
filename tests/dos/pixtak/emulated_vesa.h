// An emulated VESA adapter behind platform/dos/vesa/vesa_bios.h, so that the
// DOS kit can be tested on the host: the controller and mode information
// blocks come from a configuration, video memory is a plain array seen
// through one window that moves in granularity steps, and every window
// access is checked to stay inside the window (a span that crosses a bank
// border without being split shows up as a test failure).
#ifndef TESTS_DOS_PIXTAK_EMULATED_VESA_H
#define TESTS_DOS_PIXTAK_EMULATED_VESA_H

#include <cstdint>
#include <string>
#include <vector>

struct EmulatedAdapterConfig {
  const char* name = "64 KB windows";
  bool answers = true;            // AX=4F00h gives 004Fh
  const char* signature = "VESA";
  uint16_t memory_64k = 16;       // 1 MB
  bool mode_101h = true;          // AX=4F01h knows mode 101h
  uint16_t mode_attributes = 0x9B;
  uint8_t window_a = 0x07;        // exists, readable, writable
  uint16_t granularity_kb = 64;
  uint16_t window_kb = 64;
  uint16_t segment = 0xA000;
  uint16_t pitch = 640;
};

struct EmulatedAdapter {
  EmulatedAdapterConfig config;
  std::vector<uint8_t> memory;
  uint32_t window_position = 0;
  int window_switches = 0;
  int glyph_draws = 0;            // WindowDrawGlyphRows calls
  int mode = 3;                   // the BIOS mode now set
  uint8_t dac[256][3] = {};
  std::vector<std::string> faults;  // window accesses that broke the rules
};

// Starts a fresh adapter in text mode, memory filled with a pattern that
// no drawing produces by chance.
void EmulatedAdapterReset(const EmulatedAdapterConfig& config);
EmulatedAdapter& EmulatedAdapterState(void);
// Pixel (x, y) of mode 101h as the adapter's memory holds it.
uint8_t EmulatedPixel(int x, int y);

#endif
