// No faster Paeth filter of RGBA rows than the walk's own loop: the host
// build of the row decoder's libraries, where the shipped DOS one
// (platform/dos/png_unpaeth.cpp) cannot run.
#include "platform/png/png_whole_inflate.h"

bool UnpaethRgbaRow(uint8_t*, const uint8_t*, uint32_t) { return false; }
