#include "platform/common/drawing_rules.h"

#include <cstring>

long TextCellCount(const char* text) {
  // One scan for the end within the limit (a string instruction under DOS).
  const char* end = static_cast<const char*>(memchr(text, '\0', kTextLimit));
  return end != nullptr ? static_cast<long>(end - text) : static_cast<long>(kTextLimit);
}

int PaletteRangeValid(int16_t first, int16_t last) {
  return first >= 0 && first <= last && last <= 255;
}

void DrawBoxOutline(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
                    int16_t y2, RowDrawer draw_row, ColumnDrawer draw_column) {
  long left = x1 < x2 ? x1 : x2;
  long right = x1 < x2 ? x2 : x1;
  long top = y1 < y2 ? y1 : y2;
  long bottom = y1 < y2 ? y2 : y1;
  draw_row(mode, colour, left, right, top);
  if (bottom != top) draw_row(mode, colour, left, right, bottom);
  draw_column(mode, colour, left, top + 1, bottom - 1);
  if (right != left) draw_column(mode, colour, right, top + 1, bottom - 1);
}
