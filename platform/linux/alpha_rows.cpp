// Rows composed by their alpha on Linux (platform/alpha_rows.h).
#include "platform/alpha_rows.h"

void ReduceAlphaRow(const uint8_t* pixels, int32_t width, uint32_t gather, uint8_t* out) {
  for (int32_t x = 0; x < width; ++x, pixels += 4) {
    uint32_t word = pixels[0] | (uint32_t{pixels[1]} << 8) | (uint32_t{pixels[2]} << 16) |
                    (uint32_t{pixels[3]} << 24);
    uint8_t transparent = static_cast<uint8_t>(0u - (word < 0x80000000u));
    out[x] = static_cast<uint8_t>((((word & 0xC0C0C0u) * gather) >> 24) | transparent);
  }
}
