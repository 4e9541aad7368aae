// Fuzzes the row decoder with its own inflate (platform/png_rows.h)
// against the inflate decoder over zlib (png_inflate.h): the same bytes go
// to both, the row decoder's from a source that gives them in pieces of a
// size the input picks (down to one byte a read). Both must give the same
// result and, when they decode, the same info and pixels; the rows must
// stay within the image and give each pixel exactly once. Each input is
// decoded as it is and with the CRC of every chunk mended.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "platform/png/png_inflate.h"
#include "platform/png_rows.h"

namespace {

void Disagree(const char* what, long zlib_side, long rows_side) {
  fprintf(stderr, "The decoders disagree on %s: zlib %ld, rows %ld\n", what, zlib_side,
          rows_side);
  abort();
}

struct Source {
  const uint8_t* data;
  int32_t length;
  int32_t at;
  int32_t piece;
};

int32_t ReadPiece(void* context, uint8_t* into, int32_t bytes) {
  Source* source = static_cast<Source*>(context);
  int32_t count = source->length - source->at;
  if (count > bytes) count = bytes;
  if (count > source->piece) count = source->piece;
  if (count > 0) memcpy(into, source->data + source->at, static_cast<size_t>(count));
  source->at += count;
  return count;
}

struct Image {
  PngImageInfo info;
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> given;
};

void Begin(void* context, const PngImageInfo* info) {
  Image* image = static_cast<Image*>(context);
  image->info = *info;
  image->rgba.assign(static_cast<size_t>(info->width) * info->height * 4, 0);
  image->given.assign(static_cast<size_t>(info->width) * info->height, 0);
}

void Row(void* context, int32_t y, int32_t first, int32_t step, int32_t count,
         const uint8_t* rgba) {
  Image* image = static_cast<Image*>(context);
  if (y < 0 || y >= image->info.height || first < 0 || step <= 0 || count <= 0 ||
      first + (count - 1) * step >= image->info.width)
    Disagree("a row within the image", y, first);
  for (int32_t i = 0; i < count; ++i) {
    size_t pixel = static_cast<size_t>(y * image->info.width + first + i * step);
    image->given[pixel] += 1;
    memcpy(&image->rgba[pixel * 4], rgba + i * 4, 4);
  }
}

void MendChunkCrcs(std::vector<uint8_t>* png) {
  size_t at = 8;
  while (png->size() >= at + 12) {
    uint8_t* chunk = png->data() + at;
    size_t length = (size_t{chunk[0]} << 24) | (size_t{chunk[1]} << 16) |
                    (size_t{chunk[2]} << 8) | chunk[3];
    if (length > png->size() - at - 12) return;
    uLong crc = crc32(0, chunk + 4, static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) chunk[8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

void DecodeWithBoth(const std::vector<uint8_t>& png, int32_t piece) {
  int32_t length = static_cast<int32_t>(png.size());
  std::vector<uint8_t> by_zlib(kPngMaxPixelBytes);
  std::vector<uint8_t> work(kPngInflateWorkBytes);
  PngImageInfo zlib_info, rows_info;
  int zlib_result = DecodePngInRooms(png.data(), length, by_zlib.data(), kPngMaxPixelBytes,
                                     work.data(), kPngInflateWorkBytes, &zlib_info);
  Source source = {png.data(), length, 0, piece};
  PngByteSource bytes = {ReadPiece, &source};
  Image image;
  PngRowSink sink = {Begin, Row, &image};
  int rows_result = DecodePngRows(&bytes, &sink, &rows_info);
  if (zlib_result != rows_result) Disagree("the result", zlib_result, rows_result);
  if (rows_result != kPngOk) return;
  if (zlib_info.width != rows_info.width || zlib_info.height != rows_info.height)
    Disagree("the size", zlib_info.width, rows_info.width);
  if (zlib_info.bits_per_pixel != rows_info.bits_per_pixel)
    Disagree("the bits per pixel", zlib_info.bits_per_pixel, rows_info.bits_per_pixel);
  if (zlib_info.data_bytes != rows_info.data_bytes)
    Disagree("the PNG's end", zlib_info.data_bytes, rows_info.data_bytes);
  for (size_t i = 0; i < image.given.size(); ++i)
    if (image.given[i] != 1) Disagree("the pixels given once", static_cast<long>(i), image.given[i]);
  if (memcmp(by_zlib.data(), image.rgba.data(), image.rgba.size()) != 0)
    Disagree("the pixels", 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const int32_t kPieces[4] = {1, 7, 300, 1 << 20};
  int32_t piece = kPieces[(size + (size > 40 ? data[40] : 0)) & 3];
  std::vector<uint8_t> png(data, data + size);
  DecodeWithBoth(png, piece);
  MendChunkCrcs(&png);
  DecodeWithBoth(png, piece);
  return 0;
}
