// ADAPTER: what the DOS kit finds on this machine, for the DOSBox tests to
// check that each machine type runs the adapter path meant for it.
//
// Prints whether a VESA BIOS answers at all, which chipset BIOS modes take
// (2Eh Tseng, 5Fh Paradise), the adapter kind DetectAdapter chose with its
// memory, and whether SetMode640x480 succeeded; it ends in text mode.
#include "platform/graphics_kit.h"
#include "platform/dos/vesa/vesa_bios.h"
#include "platform/dos/vesa/vga_registers.h"

#include <cstdint>
#include <cstdio>

namespace {

uint8_t g_info[kVesaControllerInfoBytes];

int BiosModeTakes(uint8_t mode) {
  int took = SetBiosModeChecked(mode);
  BiosSetMode(3);
  return took;
}

}  // namespace

int main(void) {
  int vesa = VesaGetControllerInfo(g_info) == kVesaSuccess;
  int mode_2e = BiosModeTakes(0x2E);
  int mode_5f = BiosModeTakes(0x5F);
  int kind = DetectAdapter();
  int memory_kb = VideoMemoryKB();
  int mode_set = SetMode640x480();
  SetTextMode();
  printf("vesa %d mode2e %d mode5f %d kind %d memory %d mode %d\n", vesa,
         mode_2e, mode_5f, kind, memory_kb, mode_set);
  return 0;
}
