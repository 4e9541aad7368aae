#include "platform/common/text_rows.h"

#include "platform/graphics_kit.h"

#include <cstring>

int VisibleTextCells(const char* text, int16_t x, long* first, long* end) {
  *first = x < 0 ? (-(long)x) / kGlyphWidth : 0;
  *end = TextCellCount(text);
  long room = ((long)kScreenWidth - x + kGlyphWidth - 1) / kGlyphWidth;
  if (*end > room) *end = room;
  return *first < *end;
}

int VisibleGlyphRows(int16_t y, int* first, int* end) {
  *first = y < 0 ? -y : 0;
  *end = kScreenHeight - y < kGlyphHeight ? kScreenHeight - y : kGlyphHeight;
  return *first < *end;
}

int CellsWhollyOnScreen(long x, long cells) {
  return x >= 0 && x + cells * kGlyphWidth <= kScreenWidth;
}

void MakeGlyphPatterns(uint8_t foreground, uint8_t background, uint32_t patterns[16]) {
  for (int n = 0; n < 16; ++n) {
    uint8_t pixels[4];
    for (int bit = 0; bit < 4; ++bit) {
      pixels[bit] = (n & (8 >> bit)) ? foreground : background;
    }
    memcpy(&patterns[n], pixels, sizeof pixels);
  }
}

void ComposeTextRow(const char* text, long first, long end, int row,
                    const uint32_t patterns[16], uint32_t* out) {
  for (long i = first; i < end; ++i) {
    uint8_t bits = kFont8x14[(unsigned char)text[i]][row];
    out[0] = patterns[bits >> 4];
    out[1] = patterns[bits & 0x0F];
    out += 2;
  }
}
