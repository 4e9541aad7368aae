#include "importer/icon_compose.h"

#include "importer/icon_record.h"
#include "importer/message.h"
#include "platform/graphics_kit.h"

#include <cstdlib>

void DrawMaskByte(uint8_t byte, int16_t column, int16_t y) {
  for (int bit = 7; bit >= 0; bit--) {
    if (((byte >> bit) & 1) == 0) {
      int16_t x = static_cast<int16_t>(8 * column + (7 - bit));
      DrawPoint(kModeAnd, 0, x, y);
    }
  }
}

static void DrawMask(const IconImage* image) {
  int16_t height = image->height;
  int16_t stride = image->and_row_bytes;
  int32_t j = 0;
  for (int16_t r = 0; r < height; r++) {
    for (int16_t column = 0; column < stride; column++) {
      DrawMaskByte(image->and_bytes[j], column, static_cast<int16_t>(height - 1 - r));
      j++;
    }
  }
}

static void DrawXorPixels(const IconImage* image) {
  int16_t width = image->width;
  int16_t height = image->height;
  int32_t p = 0;
  for (int16_t r = 0; r < height; r++) {
    for (int16_t x = 0; x < width; x++) {
      DrawPoint(kModeXor, static_cast<uint8_t>(image->pixels[p] & 0xFF), x,
                static_cast<int16_t>(height - 1 - r));
      p++;
    }
  }
}

void ComposeIcon(const IconImage* image) {
  DrawMask(image);
  DrawXorPixels(image);
}

int CaptureIcon(int16_t width, int16_t height, uint8_t* record) {
  if (width == kIconSide && height == kIconSide) {
    GetBlock(0, 0, kIconSide - 1, kIconSide - 1, record);
    return 1;
  }
  uint8_t* block = static_cast<uint8_t*>(
      malloc(static_cast<size_t>(width) * static_cast<size_t>(height) + kBlockHeaderBytes));
  if (block == nullptr) {
    WriteMessage("Out of memory while resizing icon.");
    return 0;
  }
  GetBlock(0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1), block);
  ResizeBlock(kIconSide, kIconSide, block, record);
  free(block);
  return 1;
}
