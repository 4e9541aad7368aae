// An emulated display adapter behind platform/dos/vesa/vesa_bios.h and
// port_io.h, so that the DOS kit can be tested on the host: a VESA BIOS
// (controller and mode information from a configuration, windows A and B),
// or a Tseng ET3000 or ET4000, a Paradise chip or a plain VGA, each with
// the registers its probes and bank switches use, reached by port I/O.
// Video memory is a plain array seen through the windows the chip's own
// registers select; every window access is checked to stay inside its
// window and to go the way the window allows (a span that crosses a bank
// border without being split, or a read through a write-only window, shows
// up as a fault).
#ifndef TESTS_DOS_SVGA_KIT_EMULATED_ADAPTER_H
#define TESTS_DOS_SVGA_KIT_EMULATED_ADAPTER_H

#include <cstdint>
#include <string>
#include <vector>

enum class EmulatedChip { kVesa, kEt3000, kEt4000, kParadise, kPlainVga };

struct EmulatedAdapterConfig {
  const char* name = "64 KB windows";
  EmulatedChip chip = EmulatedChip::kVesa;
  uint16_t memory_64k = 16;       // 1 MB
  // The VESA BIOS (chip kVesa only).
  bool answers = true;            // AX=4F00h gives 004Fh
  const char* signature = "VESA";
  bool mode_101h = true;          // AX=4F01h knows mode 101h
  uint16_t mode_attributes = 0x9B;
  uint8_t window_a = 0x07;        // exists, readable, writable
  uint8_t window_b = 0x00;        // absent
  uint16_t granularity_kb = 64;
  uint16_t window_kb = 64;
  uint16_t segment_a = 0xA000;
  uint16_t segment_b = 0xA000;
  uint16_t pitch = 640;
  // The chipsets.
  bool chip_mode_takes = true;    // INT 10h sets mode 2Eh / 5Fh
  uint8_t et4000_configuration = 0x0B;  // CRTC index 37h: 1 MB
  uint8_t paradise_memory = 0x80;       // PR1: bits 6-7 = 2, 512 KB
  // Another chip's register at graphics index 09h that takes any write.
  bool plain_graphics_09 = false;
};

// The registers a probe may touch, as they stand.
struct EmulatedRegisters {
  uint8_t crtc_index = 0;
  uint8_t crtc[256] = {};
  uint8_t graphics_index = 0;
  uint8_t graphics[256] = {};
  uint8_t segment_select = 0;     // Tseng 3CDh
  bool operator==(const EmulatedRegisters& other) const;
};

struct EmulatedAdapter {
  EmulatedAdapterConfig config;
  std::vector<uint8_t> memory;
  EmulatedRegisters registers;
  bool tseng_key_open = false;
  uint8_t hercules_compatibility = 0;  // the last byte written to 3BFh
  uint32_t window_position[2] = {};    // VESA windows A and B
  int bank_switches = 0;               // window moves and bank writes
  int glyph_draws = 0;                 // WindowDrawGlyphRows calls
  int mode = 3;                        // the BIOS mode now set
  uint8_t dac[256][3] = {};
  int dac_index = 0;
  int dac_component = 0;
  std::vector<std::string> faults;     // accesses that broke the rules
};

// Starts a fresh adapter in text mode, memory filled with a pattern that
// no drawing produces by chance.
void EmulatedAdapterReset(const EmulatedAdapterConfig& config);
EmulatedAdapter& EmulatedAdapterState(void);
// Pixel (x, y) of the 640x480 mode as the adapter's memory holds it.
uint8_t EmulatedPixel(int x, int y);

#endif
