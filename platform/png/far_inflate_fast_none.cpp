// The fast loop of a target that has none of its own: the C++ loop of
// far_inflate.cpp reads every symbol.
#include "platform/png/far_inflate_fast.h"

void RunFarInflateFast(FarInflate*) {}
