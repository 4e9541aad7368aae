#include "pixtak/icon_compose.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_record.h"
#include "platform/common/axis_walk.h"
#include "platform/common/drawing_rules.h"
#include "platform/common/image_block.h"
#include "platform/graphics_kit.h"
#include "platform/image_limits.h"

#include <cstring>

// The widest row the composition draws: every bit of a stored mask row of
// the widest image.
enum { kComposeRowRoom = 8 * PaddedRowBytes(kLargestImageSide, 1) };
static_assert(static_cast<int>(kComposeRowRoom) <= static_cast<int>(kScreenWidth) &&
                  static_cast<int>(kLargestImageSide) <= static_cast<int>(kScreenHeight),
              "every composed row lies wholly on the screen");

// One screen row of the image as a block of one row: combined here over
// the background, put on the screen in one piece; the capture fetches its
// screen rows into it as well.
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

// Over the background the AND leaves each pixel what its bit says, so a
// mask byte gives its eight pixels as two copies from a table, with no test
// on a bit, since mask bytes mix bits unforeseeably; then each pixel of the
// image is XORed in. The row is held in a local: stores into it could
// otherwise alias the arguments and force them to be read again at every
// pixel.
void PutComposedRow(int16_t y, const uint8_t* mask_row, int16_t mask_row_bytes,
                    const uint16_t* pixels, int16_t width) {
  int32_t drawn = 8 * static_cast<int32_t>(mask_row_bytes);
  if (drawn <= 0 || drawn > kComposeRowRoom || width > drawn) return;
  uint8_t* row = g_row_block + kBlockHeaderBytes;
  uint8_t* out = row;
  for (int32_t i = 0; i < mask_row_bytes; i++, out += 8) {
    unsigned bits = mask_row[i];
    memcpy(out, kMaskNibble[bits >> 4], 4);
    memcpy(out + 4, kMaskNibble[bits & 15], 4);
  }
  for (int32_t x = 0; x < width; x++) {
    row[x] = CombinePixel(kModeXor, row[x], static_cast<uint8_t>(pixels[x] & 0xFF));
  }
  WriteBlockSize(g_row_block, static_cast<int16_t>(drawn), 1);
  PutBlock(kModeSet, 0, y, g_row_block);
}

void PutTrueColourRow(int16_t y, const uint8_t* row, int16_t width, TrueColourRowKind kind,
                      const uint8_t* mask_row, int16_t mask_row_bytes) {
  int32_t drawn = 8 * static_cast<int32_t>(mask_row_bytes);
  if (drawn <= 0 || drawn > kComposeRowRoom ||
      !ComposeTrueColourRow(row, width, kind, mask_row, mask_row_bytes,
                            g_row_block + kBlockHeaderBytes))
    return;
  WriteBlockSize(g_row_block, static_cast<int16_t>(drawn), 1);
  PutBlock(kModeSet, 0, y, g_row_block);
}

void PutRgbaPixels(int16_t y, int32_t first, int32_t step, int32_t count,
                   const uint8_t* rgba) {
  if (count <= 0 || first < 0 || step < 1) return;
  int32_t last = first + (count - 1) * step;
  if (last >= kComposeRowRoom) return;
  GetBlock(0, y, static_cast<int16_t>(last), y, g_row_block);
  uint8_t* row = g_row_block + kBlockHeaderBytes;
  for (int32_t k = 0, x = first; k < count; k++, x += step) {
    const uint8_t* pixel = rgba + 4 * k;
    row[x] = pixel[3] < kAlphaOpaqueFrom ? static_cast<uint8_t>(kBackground)
                                         : ReduceRgb(pixel[0], pixel[1], pixel[2]);
  }
  PutBlock(kModeSet, 0, y, g_row_block);
}

void EraseRows(int16_t width, int16_t first_y, int16_t last_y) {
  if (width <= 0 || width > kComposeRowRoom) return;
  WriteBlockSize(g_row_block, width, 1);
  memset(g_row_block + kBlockHeaderBytes, kBackground, static_cast<size_t>(width));
  for (int16_t y = first_y; y <= last_y; y++) PutBlock(kModeSet, 0, y, g_row_block);
}

void EraseComposition(const IconImage* image) {
  EraseRows(ComposedWidth(image), 0, static_cast<int16_t>(image->height - 1));
}

void CaptureIcon(int16_t width, int16_t height, uint8_t* record) {
  if (width == kIconSide && height == kIconSide) {
    GetBlock(0, 0, kIconSide - 1, kIconSide - 1, record);
    return;
  }
  WriteBlockSize(record, kIconSide, kIconSide);
  if (width <= 0 || height <= 0 || width > kComposeRowRoom) return;
  int16_t column[kIconSide];
  AxisWalk columns;
  StartAxisWalk(&columns, width, kIconSide, 1);
  for (int i = 0; i < kIconSide; i++) {
    column[i] = static_cast<int16_t>(columns.index);
    AdvanceAxisWalk(&columns);
  }
  AxisWalk rows;
  StartAxisWalk(&rows, height, kIconSide, 0);
  const uint8_t* line = g_row_block + kBlockHeaderBytes;
  long fetched = -1;
  uint8_t* out = record + kBlockHeaderBytes;
  for (int y = 0; y < kIconSide; y++, out += kIconSide) {
    if (rows.index != fetched) {
      fetched = rows.index;
      GetBlock(0, static_cast<int16_t>(fetched), static_cast<int16_t>(width - 1),
               static_cast<int16_t>(fetched), g_row_block);
    }
    for (int i = 0; i < kIconSide; i++) out[i] = line[column[i]];
    AdvanceAxisWalk(&rows);
  }
}
