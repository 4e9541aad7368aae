// Fuzzes the inflate PNG decoder, the one of the DOS build, against the
// decoder over the system's PNG library. Every input is decoded by both,
// with rooms of exactly the sizes asked for so that the sanitizers see any
// step past them; beyond what they catch, both must give the same result
// and, when they decode, the same size and pixels. Each input is decoded
// once as it is and once with the CRC of every chunk mended, so that the
// mutations reach the stream, the filters and the pixels behind the CRCs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "platform/png/png_inflate.h"
#include "platform/png_image.h"

namespace {

void Disagree(const char* what, int library, int inflate) {
  fprintf(stderr, "The decoders disagree on %s: library %d, inflate %d\n", what, library,
          inflate);
  abort();
}

// Rewrites the CRC of every whole chunk after the signature.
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

void DecodeWithBoth(const std::vector<uint8_t>& png) {
  int32_t length = static_cast<int32_t>(png.size());
  std::vector<uint8_t> by_library(kPngMaxPixelBytes);
  std::vector<uint8_t> by_inflate(kPngMaxPixelBytes);
  std::vector<uint8_t> work(kPngInflateWorkBytes);
  PngImageInfo library_info, inflate_info;
  int library =
      DecodePngImage(png.data(), length, by_library.data(), kPngMaxPixelBytes, &library_info);
  int inflate = DecodePngInRooms(png.data(), length, by_inflate.data(), kPngMaxPixelBytes,
                                 work.data(), kPngInflateWorkBytes, &inflate_info);
  if (library != inflate) Disagree("the result", library, inflate);
  if (inflate != kPngOk) return;
  if (library_info.width != inflate_info.width || library_info.height != inflate_info.height)
    Disagree("the size", library_info.width, inflate_info.width);
  if (library_info.bits_per_pixel != inflate_info.bits_per_pixel)
    Disagree("the bits per pixel", library_info.bits_per_pixel, inflate_info.bits_per_pixel);
  if (library_info.data_bytes != inflate_info.data_bytes)
    Disagree("the PNG's end", library_info.data_bytes, inflate_info.data_bytes);
  size_t bytes = static_cast<size_t>(inflate_info.width) * inflate_info.height * 4;
  if (memcmp(by_library.data(), by_inflate.data(), bytes) != 0) Disagree("the pixels", 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The input in a block of its own length, so that no read past it goes
  // unseen.
  std::vector<uint8_t> png(data, data + size);
  DecodeWithBoth(png);
  MendChunkCrcs(&png);
  DecodeWithBoth(png);
  return 0;
}
