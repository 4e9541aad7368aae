// The largest icon image any build takes, the one home of that side and
// of the rooms that follow from it: the importer's large rooms, the PNG
// decoders' limit and the composition's buffers are all sized from here.
#ifndef PLATFORM_IMAGE_LIMITS_H
#define PLATFORM_IMAGE_LIMITS_H

enum {
  kLargestImageSide = 256,
  kLargestImagePixels = kLargestImageSide * kLargestImageSide,
  kLargestRgbaBytes = kLargestImagePixels * 4  // also 32-bit rows, which need no fill
};

#endif
