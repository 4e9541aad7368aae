// The mask goes first, four pixels a word from a table, since mask bytes
// mix their bits unforeseeably and a test per bit would cost more than the
// store; the pixels are then XORed into the row in place, each depth with
// a loop of its own.
#include "pixtak/indexed_rows.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/pixel_format.h"

#include <cstring>

namespace {

static_assert(kBackground == 0xFF, "the AND mode over the background gives the mask's own bits");

// The four pixels the AND mode leaves of the background under four mask
// bits, as one little-endian word: the high bit is the left pixel, the
// word's low byte.
#define MASK_WORD(n)                                                         \
  (((n) & 8 ? 0xFFu : 0u) | ((n) & 4 ? 0xFF00u : 0u) | ((n) & 2 ? 0xFF0000u : 0u) | \
   ((n) & 1 ? 0xFF000000u : 0u))
const uint32_t kMaskWord[16] = {
    MASK_WORD(0),  MASK_WORD(1),  MASK_WORD(2),  MASK_WORD(3),  MASK_WORD(4),  MASK_WORD(5),
    MASK_WORD(6),  MASK_WORD(7),  MASK_WORD(8),  MASK_WORD(9),  MASK_WORD(10), MASK_WORD(11),
    MASK_WORD(12), MASK_WORD(13), MASK_WORD(14), MASK_WORD(15)};
#undef MASK_WORD

// A 1-bit pixel is white (63) where its bit is set, black where clear, so
// four of them are the mask word of their bits cut to six bits a byte.
const uint32_t kWhiteWord = 0x3F3F3F3Fu;

inline void StoreWord(uint8_t* out, uint32_t word) { memcpy(out, &word, 4); }
inline uint32_t LoadWord(const uint8_t* in) {
  uint32_t word;
  memcpy(&word, in, 4);
  return word;
}

// The palette index of a 5-5-5 pixel from its two bytes: red's top two
// bits are bits 6-5 of the high byte, green's 1-0, blue's 4-3 of the low.
inline uint8_t Rgb555Index(unsigned low, unsigned high) {
  return static_cast<uint8_t>(((high >> 1) & 0x30u) | ((high << 2) & 0x0Cu) | ((low >> 3) & 3u));
}

}  // namespace

bool ComposeIndexedRow(const uint8_t* row, int32_t width, int32_t bits,
                       const uint8_t* reduced, const uint8_t* mask_row,
                       int32_t mask_row_bytes, uint8_t* out) {
  if (width <= 0 || mask_row_bytes <= 0 || mask_row_bytes > kWidestPaddedRow / 8 ||
      width > 8 * mask_row_bytes ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 16))
    return false;
  for (int32_t i = 0; i < mask_row_bytes; i++) {
    unsigned mask = mask_row[i];
    StoreWord(out + 8 * i, kMaskWord[mask >> 4]);
    StoreWord(out + 8 * i + 4, kMaskWord[mask & 15]);
  }
  int32_t x = 0;
  switch (bits) {
    case 1:
      // Whole bytes of eight pixels as two words; a last part byte's
      // pixels one at a time.
      for (; x + 8 <= width; x += 8) {
        unsigned byte = row[x >> 3];
        StoreWord(out + x, LoadWord(out + x) ^ (kMaskWord[byte >> 4] & kWhiteWord));
        StoreWord(out + x + 4, LoadWord(out + x + 4) ^ (kMaskWord[byte & 15] & kWhiteWord));
      }
      for (; x < width; x++)
        out[x] = static_cast<uint8_t>(out[x] ^ ((0u - ((row[x >> 3] >> (7 - (x & 7))) & 1u)) & 63u));
      break;
    case 4:
      for (; x + 2 <= width; x += 2) {
        unsigned byte = row[x >> 1];
        out[x] = static_cast<uint8_t>(out[x] ^ reduced[byte >> 4]);
        out[x + 1] = static_cast<uint8_t>(out[x + 1] ^ reduced[byte & 15]);
      }
      if (x < width) out[x] = static_cast<uint8_t>(out[x] ^ reduced[row[x >> 1] >> 4]);
      break;
    case 8:
      for (; x < width; x++) out[x] = static_cast<uint8_t>(out[x] ^ reduced[row[x]]);
      break;
    default:
      for (; x < width; x++, row += 2)
        out[x] = static_cast<uint8_t>(out[x] ^ Rgb555Index(row[0], row[1]));
      break;
  }
  return true;
}
