// ADAPTER: what the DOS kit finds on this machine, for the DOSBox tests to
// check that each machine type runs the adapter path meant for it.
//
// Prints whether a VESA BIOS answers at all, which chipset BIOS modes take
// (2Eh Tseng, 5Fh Paradise), the adapter kind DetectAdapter chose with its
// memory, whether SetMode640x480 succeeded, and how many pixels of a
// read-back check over every bank of the screen came out wrong; it ends in
// text mode. pixtak itself reads the screen back only near the top, so
// this is what shows a read bank chosen wrong on a real machine type.
#include "platform/dos/vesa/vesa_bios.h"
#include "platform/dos/vesa/vga_registers.h"
#include "platform/graphics_kit.h"

#include <cstdint>
#include <cstdio>

namespace {

uint8_t g_info[kVesaControllerInfoBytes];

// On every row one pixel set, then XORed (read through the read window,
// written through the write window), then copied back: the pixels that do
// not hold what the two colours make.
int ReadBackErrors(void) {
  FillDisplay(0);
  int errors = 0;
  for (int16_t y = 0; y < kScreenHeight; ++y) {
    int16_t x = (int16_t)((y * 37) % kScreenWidth);
    uint8_t first = (uint8_t)(y * 3 + 1);
    uint8_t second = (uint8_t)(y ^ 0xA5);
    DrawPoint(1, first, x, y);
    DrawPoint(2, second, x, y);
    uint8_t block[5];
    GetBlock(x, y, x, y, block);
    if (block[4] != (uint8_t)(first ^ second)) ++errors;
  }
  return errors;
}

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
  int errors = mode_set ? ReadBackErrors() : -1;
  SetTextMode();
  printf("vesa %d mode2e %d mode5f %d kind %d memory %d mode %d errors %d\n",
         vesa, mode_2e, mode_5f, kind, memory_kb, mode_set, errors);
  return 0;
}
