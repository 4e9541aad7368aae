// PNG-compressed icon images on Linux, decoded by the system's PNG library.
//
// The header chunk is checked first (png_chunks.h), so that nothing is
// decoded or allocated for an image that will be refused. The
// library then reads from the caller's memory through a callback that
// never goes past the given length, and notes when it ran out: that is the
// difference between a truncated stream and a corrupt one.
//
// The library reports errors by longjmp. The jump target lives in
// DecodeRows alone, whose only state after the jump is the source record
// it was given by pointer.
#include "platform/png_image.h"

#include "platform/png/png_chunks.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct PngSource {
  const uint8_t* data;
  int32_t length;
  int32_t position;
  int ran_out;  // the library asked for bytes past the end
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t count) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  int32_t left = source->length - source->position;
  if (count > static_cast<png_size_t>(left)) {
    source->ran_out = 1;
    png_error(png, "PNG data ends early");
  }
  memcpy(out, source->data + source->position, count);
  source->position += static_cast<int32_t>(count);
}

// The library's messages are not shown: the importer writes its own.
void RaiseError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Decodes the whole image into rgba as 8-bit RGBA rows, top row first.
// 1 on success, 0 when the library gave up.
int DecodeRows(png_structp png, png_infop info, const PngImageInfo* expected,
               uint8_t* rgba) {
  png_bytep rows[kPngMaxSide];
  if (setjmp(png_jmpbuf(png))) return 0;

  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_set_chunk_malloc_max(png, 1024 * 1024);
  // The library takes a block of a text or other ancillary chunk's stated
  // length before it reads the chunk, whatever the chunk malloc limit says
  // (seen: 2 GB for a lying tEXt length). None of these chunks changes the
  // pixels, so they are skipped unread: a lying length then simply runs
  // past the end of the data.
  static const png_byte kSkipped[] =
      "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf\0";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped,
                              static_cast<int>(sizeof kSkipped / 5));
  png_read_info(png, info);

  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (width != static_cast<png_uint_32>(expected->width) ||
      height != static_cast<png_uint_32>(expected->height) ||
      png_get_rowbytes(png, info) != width * 4)
    png_error(png, "unexpected pixel layout");

  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba + y * width * 4;
  png_read_image(png, rows);
  return 1;
}

}  // namespace

int DecodePngImage(const uint8_t* data, int32_t length, uint8_t* rgba,
                   int32_t rgba_room, PngImageInfo* info) {
  PngImageInfo header;
  int result = BeginPngDecode(data, length, rgba_room, &header, info);
  if (result != kPngOk) return result;

  PngSource source = {data, length, 0, 0};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
  if (png == nullptr) return kPngCorrupt;
  png_infop png_info = png_create_info_struct(png);
  if (png_info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kPngCorrupt;
  }
  png_set_read_fn(png, &source, ReadFromSource);

  int decoded = DecodeRows(png, png_info, &header, rgba);
  png_destroy_read_struct(&png, &png_info, nullptr);
  if (!decoded) return source.ran_out ? kPngTruncated : kPngCorrupt;

  *info = header;
  info->data_bytes = PngDataBytes(data, length);
  return kPngOk;
}

// Nothing to keep: this decoder needs no work room.
void GivePngWorkRoom(uint8_t*, int32_t) {}
