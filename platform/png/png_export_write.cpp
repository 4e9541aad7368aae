// PNG writing through libpng, whose errors arrive by longjmp: nothing with
// a destructor lives between the setjmp and the calls that may jump.
#include "platform/png_export.h"

#include <csetjmp>
#include <png.h>

int PngExportAvailable(void) { return 1; }

namespace {

struct RowPass {
  IndexedRowSource source;
  void* context;
  uint8_t* row;
  long width, height;
};

// Separate from WriteIndexedPng so that no local it changes after the
// setjmp needs to be volatile.
int WriteAll(png_structp png, png_infop info, const RowPass& pass) {
  for (long y = 0; y < pass.height; y++) {
    if (pass.source(pass.context, y, pass.row) != 0) return -1;
    png_write_row(png, pass.row);
  }
  png_write_end(png, info);
  return 0;
}

}  // namespace

int WriteIndexedPng(FILE* out, long width, long height, const uint8_t* rgb,
                    IndexedRowSource row_source, void* context, uint8_t* row) {
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFFL || height > 0x7FFFFFFFL) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return -1;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return -1;
  }
  int result = -1;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; i++) {
      palette[i].red = rgb[3 * i];
      palette[i].green = rgb[3 * i + 1];
      palette[i].blue = rgb[3 * i + 2];
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    RowPass pass = {row_source, context, row, width, height};
    result = WriteAll(png, info, pass);
  }
  png_destroy_write_struct(&png, &info);
  return result;
}
