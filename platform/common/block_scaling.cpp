// ResizeBlock: scales an ImageBlock by choosing pixels, never blending.
//
// Each axis has its own map from destination index to source index, walked
// in integer steps so that no table of the new length is needed:
//
//  - reduction or equal length (s >= n): q = s div n, r = s mod n; the walk
//    begins at q div 2 with an accumulator a0, goes q on per step, and one
//    more whenever the accumulator, grown by r, reaches n. The columns begin
//    with a0 = n div 4 when q is 1, the rows always with a0 = 0, so for the
//    new length 32 a 40-wide source drops columns 3, 8, 13, ... but rows
//    4, 9, 14, ...
//  - enlargement (s < n): q = n div s, r = n mod s; source index k is given
//    q times, and once more whenever the accumulator, grown by r, reaches s.
//
// In both cases the chosen index stays below s, so no read leaves the source.
#include "platform/common/image_block.h"
#include "platform/graphics_kit.h"

namespace {

// Destination columns whose source columns are looked up at a time.
enum { kColumnChunk = 32 };

struct AxisWalk {
  long length;     // s, the source length
  long new_length; // n
  long step;       // q
  long remainder;  // r
  long accumulator;
  long index;      // source index of the current destination index
  long copies_left; // enlargement: copies of index still to give
  int enlarging;
};

void GiveCopies(AxisWalk* walk) {
  walk->copies_left = walk->step;
  walk->accumulator += walk->remainder;
  if (walk->accumulator >= walk->length) {
    walk->copies_left += 1;
    walk->accumulator -= walk->length;
  }
}

void StartWalk(AxisWalk* walk, long length, long new_length, int is_column) {
  walk->length = length;
  walk->new_length = new_length;
  walk->accumulator = 0;
  walk->enlarging = length < new_length;
  if (walk->enlarging) {
    walk->step = new_length / length;
    walk->remainder = new_length % length;
    walk->index = 0;
    GiveCopies(walk);
  } else {
    walk->step = length / new_length;
    walk->remainder = length % new_length;
    if (is_column && walk->step == 1) walk->accumulator = new_length / 4;
    walk->index = walk->step / 2;
    walk->copies_left = 0;
  }
}

// Moves on to the source index of the next destination index.
void AdvanceWalk(AxisWalk* walk) {
  if (walk->enlarging) {
    walk->copies_left -= 1;
    if (walk->copies_left == 0) {
      walk->index += 1;
      if (walk->index < walk->length) GiveCopies(walk);
    }
    return;
  }
  walk->index += walk->step;
  walk->accumulator += walk->remainder;
  if (walk->accumulator >= walk->new_length) {
    walk->index += 1;
    walk->accumulator -= walk->new_length;
  }
}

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
  StartWalk(&columns, source_width, new_width, 1);
  for (long x0 = 0; x0 < new_width; x0 += kColumnChunk) {
    long chunk = new_width - x0;
    if (chunk > kColumnChunk) chunk = kColumnChunk;
    long source_column[kColumnChunk];
    for (long i = 0; i < chunk; ++i) {
      source_column[i] = columns.index;
      AdvanceWalk(&columns);
    }
    AxisWalk rows;
    StartWalk(&rows, source_height, new_height, 0);
    uint8_t* out = destination + kBlockHeaderBytes + x0;
    for (long y = 0; y < new_height; ++y) {
      const uint8_t* source_row = source_pixels + rows.index * source_width;
      for (long i = 0; i < chunk; ++i) out[i] = source_row[source_column[i]];
      out += new_width;
      AdvanceWalk(&rows);
    }
  }
  return 1;
}
