#include "pixtak/icon_compose.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_record.h"
#include "pixtak/image_rooms.h"
#include "platform/common/drawing_rules.h"
#include "platform/common/image_block.h"
#include "platform/graphics_kit.h"
#include "platform/progress.h"

#include <cstdlib>
#include <cstring>

// The widest row the composition draws: every bit of a stored mask row of
// the widest image any rooms take (the rooms are known only at run time).
enum { kComposeRowRoom = 8 * PaddedRowBytes(kLargestImageSide, 1) };
static_assert(static_cast<int>(kComposeRowRoom) <= static_cast<int>(kScreenWidth) &&
                  static_cast<int>(kLargestImageSide) <= static_cast<int>(kScreenHeight),
              "every composed row lies wholly on the screen");

// One screen row of the image as a block of one row: combined here over
// the background, put on the screen in one piece.
static uint8_t g_row_block[kBlockHeaderBytes + kComposeRowRoom];

int16_t ComposedWidth(const IconImage* image) {
  return static_cast<int16_t>(8 * image->and_row_bytes);
}

// What the AND mode leaves of four background pixels under four mask
// bits (the high bit is the left pixel): the background where a bit is
// set, 0 where it is clear.
#define MASK_NIBBLE(n)                                                      \
  {static_cast<uint8_t>((n) & 8 ? kBackground : 0),                         \
   static_cast<uint8_t>((n) & 4 ? kBackground : 0),                         \
   static_cast<uint8_t>((n) & 2 ? kBackground : 0),                         \
   static_cast<uint8_t>((n) & 1 ? kBackground : 0)}
static const uint8_t kMaskNibble[16][4] = {
    MASK_NIBBLE(0),  MASK_NIBBLE(1),  MASK_NIBBLE(2),  MASK_NIBBLE(3),
    MASK_NIBBLE(4),  MASK_NIBBLE(5),  MASK_NIBBLE(6),  MASK_NIBBLE(7),
    MASK_NIBBLE(8),  MASK_NIBBLE(9),  MASK_NIBBLE(10), MASK_NIBBLE(11),
    MASK_NIBBLE(12), MASK_NIBBLE(13), MASK_NIBBLE(14), MASK_NIBBLE(15)};
#undef MASK_NIBBLE
static_assert(kBackground == 0xFF, "the AND mode over the background gives the mask's own bits");

// Stored row r (rows are stored bottom up) written into row as the drawing
// modes the icon format asks for leave it over the background: each clear
// mask bit ANDs 0 into its pixel, then each pixel of the image is XORed in.
// Over the background the AND leaves each pixel what its bit says, so a
// mask byte gives its eight pixels as two copies from a table, with no test
// on a bit, since mask bytes mix bits unforeseeably.
static void CombineStoredRow(const IconImage* image, int16_t r, uint8_t* row) {
  int32_t mask_bytes = image->and_row_bytes;
  const uint8_t* mask = image->and_bytes + static_cast<int32_t>(r) * mask_bytes;
  uint8_t* out = row;
  for (int32_t i = 0; i < mask_bytes; i++, out += 8) {
    unsigned bits = mask[i];
    memcpy(out, kMaskNibble[bits >> 4], 4);
    memcpy(out + 4, kMaskNibble[bits & 15], 4);
  }
  // The width and both rows are held in locals: stores into the row could
  // otherwise alias the image's fields and force them to be read again at
  // every pixel.
  int32_t width = image->width;
  const uint16_t* pixels = image->pixels + static_cast<int32_t>(r) * width;
  for (int32_t x = 0; x < width; x++) {
    row[x] = CombinePixel(kModeXor, row[x], static_cast<uint8_t>(pixels[x] & 0xFF));
  }
}

void ComposeIcon(const IconImage* image) {
  int16_t width = ComposedWidth(image);
  if (width <= 0) return;
  WriteBlockSize(g_row_block, width, 1);
  uint8_t* row = g_row_block + kBlockHeaderBytes;
  for (int16_t r = 0; r < image->height; r++) {
    ProgressStep();
    CombineStoredRow(image, r, row);
    PutBlock(kModeSet, 0, static_cast<int16_t>(image->height - 1 - r), g_row_block);
  }
}

void EraseComposition(const IconImage* image) {
  int16_t width = ComposedWidth(image);
  if (width <= 0) return;
  WriteBlockSize(g_row_block, width, 1);
  memset(g_row_block + kBlockHeaderBytes, kBackground, static_cast<size_t>(width));
  for (int16_t y = 0; y < image->height; y++) PutBlock(kModeSet, 0, y, g_row_block);
}

bool CaptureIcon(int16_t width, int16_t height, uint8_t* record) {
  if (width == kIconSide && height == kIconSide) {
    GetBlock(0, 0, kIconSide - 1, kIconSide - 1, record);
    return true;
  }
  uint8_t* block = static_cast<uint8_t*>(
      malloc(static_cast<size_t>(width) * static_cast<size_t>(height) + kBlockHeaderBytes));
  if (block == nullptr) return false;
  GetBlock(0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1), block);
  ResizeBlock(kIconSide, kIconSide, block, record);
  free(block);
  return true;
}
