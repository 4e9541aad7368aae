// The state of the software graphics kit, readable by the display that
// shows it and by tests: the 640x480 frame of palette indices and the 256
// colour registers, each component already cut to its low six bits.
#ifndef PLATFORM_SOFT_SCREEN_H
#define PLATFORM_SOFT_SCREEN_H

#include "platform/graphics_kit.h"

#include <cstdint>

struct SoftScreen {
  uint8_t pixels[kScreenHeight][kScreenWidth];
  uint8_t registers[256][3];  // red, green, blue; 0..63 each
  int graphics_mode;          // nonzero between SetMode640x480 and SetTextMode
  // The colour of the last fill of the whole screen (0 after the mode is
  // set): a window larger than the frame shows it around the frame.
  uint8_t fill_colour;
};

SoftScreen* SoftScreenState(void);

#endif
