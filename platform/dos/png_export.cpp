// The DOS build carries no PNG encoder: BMP is its one export format.
#include "platform/png_export.h"

int PngExportAvailable(void) { return 0; }

int WriteIndexedPng(FILE*, long, long, const uint8_t*, IndexedRowSource, void*, uint8_t*) {
  return -1;
}
