#include "platform/common/text_rows.h"

#include "platform/graphics_kit.h"

int VisibleTextCells(const char* text, int16_t x, long* first, long* end) {
  if (x >= kScreenWidth) return 0;
  // Both quotients are of numbers that are not negative.
  *first = x < 0 ? (long)((unsigned long)(-(long)x) / kGlyphWidth) : 0;
  long room = (long)((unsigned long)(kScreenWidth - (long)x + kGlyphWidth - 1) / kGlyphWidth);
  *end = TextCellCount(text);
  if (*end > room) *end = room;
  return *first < *end;
}

void MakeGlyphPatterns(uint8_t foreground, uint8_t background, uint32_t patterns[16]) {
  // Written byte by byte, so that the words hold the pixels in memory order.
  uint8_t* pixel = reinterpret_cast<uint8_t*>(patterns);
  for (int n = 0; n < 16; ++n) {
    for (int bit = 8; bit != 0; bit >>= 1) *pixel++ = (n & bit) ? foreground : background;
  }
}

const uint32_t* CachedGlyphPatterns(GlyphPatternCache* cache, uint8_t foreground,
                                    uint8_t background) {
  if (!cache->made || cache->foreground != foreground || cache->background != background) {
    MakeGlyphPatterns(foreground, background, cache->patterns);
    cache->foreground = foreground;
    cache->background = background;
    cache->made = 1;
  }
  return cache->patterns;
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
