// The inflater's loop over the common symbols of a Huffman block, which a
// target may write for its processor: literals, and matches whose bytes
// fit the room, read from the bits and input in inflate->fast and put out
// at inflate->fast.to within its bounds (far_inflate.h). It returns before
// any symbol it leaves to the C++ loop (end of block, a code longer than
// its second tables reach, a match beyond the room or its reach, damage)
// and when a bound is reached, with
// inflate->fast giving the bits and input as they stand before that
// symbol. A loop that takes nothing is right too: the C++ loop then reads
// every symbol.
#ifndef PLATFORM_PNG_FAR_INFLATE_FAST_H
#define PLATFORM_PNG_FAR_INFLATE_FAST_H

#include "platform/png/far_inflate.h"

void RunFarInflateFast(FarInflate* inflate);

#endif
