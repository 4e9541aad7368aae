// PNG-compressed icon images on Linux, decoded by the system's PNG library.
//
// The header chunk is checked here first, by hand, so that a header that
// lies (no size, a depth the format does not have) or an image above
// kPngMaxSide is told apart from a damaged or short stream, and so that
// nothing is decoded or allocated for an image that will be refused. The
// library then reads from the caller's memory through a callback that
// never goes past the given length, and notes when it ran out: that is the
// difference between a truncated stream and a corrupt one.
//
// The library reports errors by longjmp. The jump target lives in
// DecodeRows alone, whose only state after the jump is the source record
// it was given by pointer.
#include "platform/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

enum { kIhdrChunkBytes = 8 + 13 + 4 };  // length, type, data, CRC

struct PngSource {
  const uint8_t* data;
  int32_t length;
  int32_t position;
  int ran_out;  // the library asked for bytes past the end
};

uint32_t ReadBe32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

int DepthAllowed(int colour_type, int depth) {
  switch (colour_type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return 0;
  }
}

// The IHDR chunk must follow the signature at once and hold a size and a
// pixel format that the format defines.
int CheckHeaderChunk(const uint8_t* data, int32_t length, PngImageInfo* info) {
  if (length < kPngSignatureBytes + kIhdrChunkBytes) return kPngTruncated;
  const uint8_t* chunk = data + kPngSignatureBytes;
  if (ReadBe32(chunk) != 13 || memcmp(chunk + 4, "IHDR", 4) != 0) return kPngBadHeader;
  const uint8_t* fields = chunk + 8;
  uint32_t width = ReadBe32(fields);
  uint32_t height = ReadBe32(fields + 4);
  int depth = fields[8];
  int colour_type = fields[9];
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    return kPngBadHeader;
  if (!DepthAllowed(colour_type, depth)) return kPngBadHeader;
  if (fields[10] != 0 || fields[11] != 0 || fields[12] > 1) return kPngBadHeader;
  if (width > kPngMaxSide || height > kPngMaxSide) return kPngTooLarge;
  info->width = static_cast<int32_t>(width);
  info->height = static_cast<int32_t>(height);
  info->bits_per_pixel = static_cast<int16_t>(depth * ChannelsOf(colour_type));
  return kPngOk;
}

// The length of the PNG up to and including its IEND chunk, by walking the
// chunk lengths; all of length when the walk runs out first.
int32_t DataBytes(const uint8_t* data, int32_t length) {
  int32_t at = kPngSignatureBytes;
  while (length - at >= 12) {
    uint32_t chunk = ReadBe32(data + at);
    if (chunk > static_cast<uint32_t>(length - at - 12)) break;
    const uint8_t* type = data + at + 4;
    at += 12 + static_cast<int32_t>(chunk);
    if (memcmp(type, "IEND", 4) == 0) return at;
  }
  return length;
}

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
  memset(info, 0, sizeof *info);
  if (data == nullptr || length < kPngSignatureBytes || !IsPngSignature(data))
    return kPngNotPng;

  PngImageInfo header;
  int result = CheckHeaderChunk(data, length, &header);
  if (result != kPngOk) return result;
  if (rgba_room < 0 || header.width * header.height * 4 > rgba_room) return kPngNoRoom;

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
  info->data_bytes = DataBytes(data, length);
  return kPngOk;
}
