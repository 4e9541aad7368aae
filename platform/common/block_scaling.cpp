// ResizeBlock: scales an ImageBlock by choosing pixels, never blending.
//
// Each axis has its own map from destination index to source index, walked
// in integer steps so that no table of the new length is needed
// (platform/common/axis_walk.h).
#include "platform/common/axis_walk.h"
#include "platform/common/image_block.h"
#include "platform/graphics_kit.h"

namespace {

// Destination columns whose source columns are looked up at a time.
enum { kColumnChunk = 32 };

}  // namespace

int ResizeBlock(int16_t new_width, int16_t new_height, const uint8_t* source,
                uint8_t* destination) {
  long source_width = BlockWidth(source);
  long source_height = BlockHeight(source);
  // A source with a negative header word has no defined size: refuse it
  // like a new length of 0 rather than read outside it.
  if (new_width <= 0 || new_height <= 0 || source_width <= 0 ||
      source_height <= 0) {
    WriteBlockSize(destination, 1, 1);
    return 0;
  }
  WriteBlockSize(destination, new_width, new_height);

  // The column walk is the same for every row: it is walked once, a chunk
  // of destination columns at a time, and each chunk is then copied row by
  // row through its table of source columns.
  const uint8_t* source_pixels = source + kBlockHeaderBytes;
  AxisWalk columns;
  StartAxisWalk(&columns, source_width, new_width, 1);
  for (long x0 = 0; x0 < new_width; x0 += kColumnChunk) {
    long chunk = new_width - x0;
    if (chunk > kColumnChunk) chunk = kColumnChunk;
    long source_column[kColumnChunk];
    for (long i = 0; i < chunk; ++i) {
      source_column[i] = columns.index;
      AdvanceAxisWalk(&columns);
    }
    AxisWalk rows;
    StartAxisWalk(&rows, source_height, new_height, 0);
    uint8_t* out = destination + kBlockHeaderBytes + x0;
    for (long y = 0; y < new_height; ++y) {
      const uint8_t* source_row = source_pixels + rows.index * source_width;
      // Four columns a step: the 16-bit build's loop test and index
      // arithmetic then cost a quarter of a pixel each, not a whole one.
      long i = 0;
      for (; i + 4 <= chunk; i += 4) {
        out[i] = source_row[source_column[i]];
        out[i + 1] = source_row[source_column[i + 1]];
        out[i + 2] = source_row[source_column[i + 2]];
        out[i + 3] = source_row[source_column[i + 3]];
      }
      for (; i < chunk; ++i) out[i] = source_row[source_column[i]];
      out += new_width;
      AdvanceAxisWalk(&rows);
    }
  }
  return 1;
}
