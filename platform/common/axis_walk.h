// The map from a destination index to a source index along one axis of a
// scaling that chooses pixels (ResizeBlock, and pixtak's capture, which
// walks the screen instead of a block), walked in integer steps so that no
// table of the new length is needed:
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
// In both cases the chosen index stays below s while the walk gives at most
// n indices.
#ifndef PLATFORM_COMMON_AXIS_WALK_H
#define PLATFORM_COMMON_AXIS_WALK_H

struct AxisWalk {
  long length;       // s, the source length
  long new_length;   // n
  long step;         // q
  long remainder;    // r
  long accumulator;
  long index;        // source index of the current destination index
  long copies_left;  // enlargement: copies of index still to give
  int enlarging;
};

// Starts the walk of a source of length onto new_length (both above 0) at
// destination index 0; is_column chooses the columns' starting accumulator.
void StartAxisWalk(AxisWalk* walk, long length, long new_length, int is_column);

// Moves on to the source index of the next destination index.
void AdvanceAxisWalk(AxisWalk* walk);

#endif
