#include "platform/common/image_block.h"

#include "platform/graphics_kit.h"

int16_t ReadBlockWord(const uint8_t* block, int offset) {
  long value = (long)block[offset] | ((long)block[offset + 1] << 8);
  if (value >= 0x8000L) value -= 0x10000L;
  return (int16_t)value;
}

void WriteBlockWord(uint8_t* block, int offset, int16_t value) {
  uint16_t bits = (uint16_t)value;
  block[offset] = (uint8_t)(bits & 0xFF);
  block[offset + 1] = (uint8_t)(bits >> 8);
}

long BlockWidth(const uint8_t* block) { return (long)ReadBlockWord(block, 0) + 1; }

long BlockHeight(const uint8_t* block) { return (long)ReadBlockWord(block, 2) + 1; }

void WriteBlockSize(uint8_t* block, int16_t width, int16_t height) {
  WriteBlockWord(block, 0, (int16_t)(width - 1));
  WriteBlockWord(block, 2, (int16_t)(height - 1));
}
