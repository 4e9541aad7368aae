#include "pixtak/icon_compose.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_record.h"
#include "pixtak/indexed_rows.h"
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

void PutIndexedRow(int16_t y, const uint8_t* row, int16_t width, int16_t bits,
                   const uint8_t* reduced, const uint8_t* mask_row, int16_t mask_row_bytes) {
  int32_t drawn = 8 * static_cast<int32_t>(mask_row_bytes);
  if (drawn <= 0 || drawn > kComposeRowRoom ||
      !ComposeIndexedRow(row, width, bits, reduced, mask_row, mask_row_bytes,
                         g_row_block + kBlockHeaderBytes))
    return;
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
