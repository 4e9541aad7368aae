// Fuzzes the inflate PNG decoder, the one of the DOS build, against the
// decoder over the system's PNG library. Every input is decoded by both,
// with rooms of exactly the sizes asked for so that the sanitizers see any
// step past them; beyond what they catch, both must give the same result
// and, when they decode, the same size and pixels. Each input is decoded
// once as it is and once with the CRC of every chunk mended, so that the
// mutations reach the stream, the filters and the pixels behind the CRCs.
// Built as the Linux build's decoder (PNG_FUZZ_WHOLE_INFLATE), it also
// inflates each input's image data with our whole-stream inflate and with
// libdeflate's at the size the stream gives and a byte either side: both
// must give the same verdict and bytes, or, where they differ, ours must
// give zlib's (the library of the row by row way).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "platform/png/png_inflate.h"
#include "platform/png_image.h"

#ifdef PNG_FUZZ_WHOLE_INFLATE
#include <libdeflate.h>

#include "platform/png/zlib_whole_inflate.h"
#endif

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

#ifdef PNG_FUZZ_WHOLE_INFLATE
// The image data of the PNG's whole IDAT chunks, joined.
std::vector<uint8_t> ImageData(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> stream;
  size_t at = 8;
  while (png.size() >= at + 12) {
    const uint8_t* chunk = png.data() + at;
    size_t length = (size_t{chunk[0]} << 24) | (size_t{chunk[1]} << 16) |
                    (size_t{chunk[2]} << 8) | chunk[3];
    if (length > png.size() - at - 12) break;
    if (memcmp(chunk + 4, "IDAT", 4) == 0) stream.insert(stream.end(), chunk + 8, chunk + 8 + length);
    at += 12 + length;
  }
  return stream;
}

// zlib in one call into out_bytes: true where the stream ends there. With
// given set, the bytes it gave however the stream went on or broke off.
bool ZlibInflates(const std::vector<uint8_t>& stream, uint8_t* out, uint32_t out_bytes,
                  uint32_t* given) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) abort();
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out;
  z.avail_out = out_bytes;
  int result = inflate(&z, Z_FINISH);
  if (given != nullptr) *given = static_cast<uint32_t>(z.total_out);
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

void CompareInflatesAt(const std::vector<uint8_t>& stream, uint32_t size) {
  static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  uint32_t bytes = static_cast<uint32_t>(stream.size());
  // Ours into a room of exactly the size, where the sanitizers see any
  // step past it, and into one with the slack the Linux build gives it.
  std::vector<uint8_t> own(size), roomy(size + kZlibWholeSlackBytes), other(size);
  bool own_ok = InflateZlibWhole(stream.data(), bytes, own.data(), size);
  bool roomy_ok = InflateZlibWholeInRoom(stream.data(), bytes, roomy.data(), size,
                                         size + kZlibWholeSlackBytes);
  if (own_ok != roomy_ok) Disagree("ours with and without slack", own_ok, roomy_ok);
  size_t taken = 0;
  bool other_ok = libdeflate_zlib_decompress_ex(decompressor, stream.data(), bytes, other.data(),
                                                size, &taken, nullptr) == LIBDEFLATE_SUCCESS;
  if (other_ok != own_ok) {
    std::vector<uint8_t> one_over(size + 1);
    uint32_t given = 0;
    other_ok = ZlibInflates(stream, one_over.data(), size + 1, &given) && given == size;
    if (other_ok != own_ok) Disagree("the stream (ours, then zlib's)", own_ok, other_ok);
    memcpy(other.data(), one_over.data(), size);
  }
  if (!own_ok) return;
  if (memcmp(own.data(), other.data(), size) != 0) Disagree("the inflated bytes", 0, 0);
  if (memcmp(roomy.data(), other.data(), size) != 0) Disagree("the bytes with slack", 0, 0);
}

void CompareInflates(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> stream = ImageData(png);
  if (stream.empty()) return;
  std::vector<uint8_t> out(kPngMaxPixelBytes);
  uint32_t size = 0;
  ZlibInflates(stream, out.data(), kPngMaxPixelBytes, &size);
  CompareInflatesAt(stream, size);
  if (size > 0) CompareInflatesAt(stream, size - 1);
  CompareInflatesAt(stream, size + 1);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The input in a block of its own length, so that no read past it goes
  // unseen.
  std::vector<uint8_t> png(data, data + size);
  DecodeWithBoth(png);
  MendChunkCrcs(&png);
  DecodeWithBoth(png);
#ifdef PNG_FUZZ_WHOLE_INFLATE
  CompareInflates(png);
#endif
  return 0;
}
