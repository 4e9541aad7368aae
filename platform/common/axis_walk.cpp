#include "platform/common/axis_walk.h"

static void GiveCopies(AxisWalk* walk) {
  walk->copies_left = walk->step;
  walk->accumulator += walk->remainder;
  if (walk->accumulator >= walk->length) {
    walk->copies_left += 1;
    walk->accumulator -= walk->length;
  }
}

void StartAxisWalk(AxisWalk* walk, long length, long new_length, int is_column) {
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

void AdvanceAxisWalk(AxisWalk* walk) {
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

