// No faster Paeth filter of RGBA rows, nor adds of up and sub rows, than
// the walk's own loops: the host build of the row decoder's libraries,
// where the shipped DOS ones (platform/dos/png_unpaeth.cpp,
// platform/dos/png_row_add.cpp) cannot run.
#include "platform/png/png_whole_inflate.h"

bool UnpaethRgbaRow(uint8_t*, const uint8_t*, uint32_t) { return false; }

bool AddRowWords(uint8_t*, const uint8_t*, uint32_t) { return false; }
