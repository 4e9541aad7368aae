#include "iconlib/record_grid.h"

#include "platform/common/font_8x14.h"

#include <cstring>

int NumberOffset(const char* text) {
  return (kCellWidth - kGlyphWidth * static_cast<int>(strlen(text))) / 2;
}
