// The PNG decoder's target services on Linux: libdeflate's CRC-32 and our
// own inflate of a whole stream in one call (zlib_whole_inflate.h), which
// takes a third of the time of zlib's row by row and less than
// libdeflate's on streams of many short matches. Both rooms grow to the
// largest image met and are kept for the next one, so that an image costs
// no allocation; the raw room keeps the slack after the image that lets
// the inflate go the fast way to the stream's end.
#include "platform/png/png_whole_inflate.h"

#include "platform/png/png_walk.h"
#include "platform/png/zlib_whole_inflate.h"

#include <libdeflate.h>
#include <smmintrin.h>

#include <cstdlib>
#include <cstring>

namespace {

struct GrowingRoom {
  uint8_t* bytes;
  uint32_t size;
};

GrowingRoom g_raw;
GrowingRoom g_gathered;

bool Grow(GrowingRoom* room, uint32_t bytes) {
  if (bytes <= room->size) return true;
  void* grown = realloc(room->bytes, bytes);
  if (grown == nullptr) return false;
  room->bytes = static_cast<uint8_t*>(grown);
  room->size = bytes;
  return true;
}

}  // namespace

uint32_t PngCrc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count) {
  return libdeflate_crc32(crc, bytes, count);
}

bool TakeWholeInflateRooms(uint32_t raw_bytes, uint32_t gathered_bytes, uint8_t** raw,
                           uint8_t** gathered) {
  if (raw_bytes > UINT32_MAX - kZlibWholeSlackBytes ||
      !Grow(&g_raw, raw_bytes + kZlibWholeSlackBytes) || !Grow(&g_gathered, gathered_bytes))
    return false;
  *raw = g_raw.bytes;
  if (gathered != nullptr) *gathered = g_gathered.bytes;
  return true;
}

namespace {

// Paeth over RGBA pixels, the four lanes of a pixel at once in one vector:
// the distances and the choice as lane-wise selections. What does not
// wait on the pixel to the left (up, up-left and their distance) is taken
// apart from what does, which is the chain from one pixel to the next.
// Eight 16-bit lanes, a whole vector register, of which the first four
// hold the pixel: narrower vectors are taken apart lane by lane.
typedef int16_t PixelLanes __attribute__((vector_size(16)));
typedef uint8_t PixelBytes __attribute__((vector_size(8)));

PixelLanes LoadPixel(const uint8_t* at) {
  PixelBytes bytes = {0, 0, 0, 0, 0, 0, 0, 0};
  memcpy(&bytes, at, 4);
  return __builtin_convertvector(bytes, PixelLanes);
}

PixelLanes Magnitude(PixelLanes lanes) {
  PixelLanes sign = lanes >> 15;
  return (lanes ^ sign) - sign;
}

bool UnpaethRgbaRowPortable(uint8_t* row, const uint8_t* previous, uint32_t count) {
  PixelLanes left = {0, 0, 0, 0, 0, 0, 0, 0};
  PixelLanes up_left = left;
  for (uint32_t i = 0; i + 4 <= count; i += 4) {
    PixelLanes up = LoadPixel(previous + i);
    PixelLanes raw = LoadPixel(row + i);
    PixelLanes rise = up - up_left;
    PixelLanes to_left = Magnitude(rise);
    PixelLanes step = left - up_left;
    PixelLanes to_up = Magnitude(step);
    PixelLanes to_up_left = Magnitude(step + rise);
    PixelLanes up_wins = to_up <= to_up_left;
    PixelLanes nearer = (up & up_wins) | (up_left & ~up_wins);
    PixelLanes left_wins = (to_left <= to_up) & (to_left <= to_up_left);
    PixelLanes nearest = (left & left_wins) | (nearer & ~left_wins);
    left = (raw + nearest) & 0xFF;
    up_left = up;
    PixelBytes bytes = __builtin_convertvector(left, PixelBytes);
    memcpy(row + i, &bytes, 4);
  }
  return true;
}

// One pixel of a Paeth row: raw is the filtered pixel, up and up_left the
// row before's; left is the pixel before in this row, and becomes this one.
__attribute__((target("sse4.1"), always_inline)) inline __m128i UnpaethPixelSse41(
    __m128i raw, __m128i up, __m128i up_left, __m128i left) {
  __m128i rise = _mm_sub_epi16(up, up_left);
  __m128i to_left = _mm_abs_epi16(rise);
  __m128i step = _mm_sub_epi16(left, up_left);
  __m128i to_up = _mm_abs_epi16(step);
  __m128i to_up_left = _mm_abs_epi16(_mm_add_epi16(step, rise));
  __m128i nearer = _mm_blendv_epi8(up, up_left, _mm_cmpgt_epi16(to_up, to_up_left));
  __m128i left_loses =
      _mm_or_si128(_mm_cmpgt_epi16(to_left, to_up), _mm_cmpgt_epi16(to_left, to_up_left));
  __m128i nearest = _mm_blendv_epi8(left, nearer, left_loses);
  return _mm_and_si128(_mm_add_epi16(raw, nearest), _mm_set1_epi16(0xFF));
}

__attribute__((target("sse4.1"), always_inline)) inline __m128i LoadPixelSse41(
    const uint8_t* at) {
  int32_t word;
  memcpy(&word, at, 4);
  return _mm_cvtepu8_epi16(_mm_cvtsi32_si128(word));
}

__attribute__((target("sse4.1"), always_inline)) inline void StorePixelSse41(uint8_t* at,
                                                                             __m128i pixel) {
  int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel));
  memcpy(at, &word, 4);
}

// UnpaethRgbaRowPortable's rule with the absolute values and selections
// of SSE4.1, one instruction each, which shortens the chain from one pixel to the next
// by about a third. The processor is asked once.
__attribute__((target("sse4.1"))) bool UnpaethRgbaRowSse41(uint8_t* row,
                                                            const uint8_t* previous,
                                                            uint32_t count) {
  __m128i left = _mm_setzero_si128();
  __m128i up_left = left;
  for (uint32_t i = 0; i + 4 <= count; i += 4) {
    __m128i up = LoadPixelSse41(previous + i);
    left = UnpaethPixelSse41(LoadPixelSse41(row + i), up, up_left, left);
    up_left = up;
    StorePixelSse41(row + i, left);
  }
  return true;
}

// What each row of a run of Paeth rows carries from one step to the next:
// its last pixel, the pixel above that, and the pixel it finished last,
// which the row below takes as its pixel above.
template <int Rows>
struct PaethRun {
  __m128i left[Rows], up_left[Rows], done[Rows];
};

// Pixel j of row k of the run.
template <int Rows, int K>
__attribute__((target("sse4.1"), always_inline)) inline void UnpaethRunPixel(
    PaethRun<Rows>* run, uint8_t* const* rows, const uint8_t* previous, int32_t j) {
  __m128i up = K == 0 ? LoadPixelSse41(previous + 4 * j) : run->done[K - 1];
  run->left[K] = UnpaethPixelSse41(LoadPixelSse41(rows[K] + 4 * j), up, run->up_left[K],
                                   run->left[K]);
  run->up_left[K] = up;
  run->done[K] = run->left[K];
  StorePixelSse41(rows[K] + 4 * j, run->left[K]);
}

// One step of the run: row k at pixel step - k, from the lowest row up, so
// that each row takes the pixel the row above finished in the step before.
// Whole marks a step where every row has its pixel.
template <int Rows, int K, bool Whole>
__attribute__((target("sse4.1"), always_inline)) inline void UnpaethRunStep(
    PaethRun<Rows>* run, uint8_t* const* rows, const uint8_t* previous, int32_t step,
    int32_t pixels) {
  int32_t j = step - K;
  if (Whole || (j >= 0 && j < pixels)) UnpaethRunPixel<Rows, K>(run, rows, previous, j);
  if constexpr (K > 0) UnpaethRunStep<Rows, K - 1, Whole>(run, rows, previous, step, pixels);
}

// Rows Paeth rows at once, each a pixel behind the one above it: a row's
// pixel needs only the pixels of the row above up to the one above it, so
// the rows' chains from pixel to pixel, which is where the time of a Paeth
// row goes, run side by side instead of one after the other (four rows
// take 186 us of a drawn 256x256 icon's turn where one takes 340, two
// 226). rows[0] lies over previous, each further row over the one before
// it in rows.
template <int Rows>
__attribute__((target("sse4.1"))) void UnpaethRgbaRowsSse41(uint8_t* const* rows,
                                                           const uint8_t* previous,
                                                           uint32_t count) {
  PaethRun<Rows> run;
  for (int k = 0; k < Rows; ++k)
    run.left[k] = run.up_left[k] = run.done[k] = _mm_setzero_si128();
  int32_t pixels = static_cast<int32_t>(count / 4);
  int32_t step = 0;
  for (; step < Rows - 1 && step < pixels; ++step)
    UnpaethRunStep<Rows, Rows - 1, false>(&run, rows, previous, step, pixels);
  for (; step < pixels; ++step)
    UnpaethRunStep<Rows, Rows - 1, true>(&run, rows, previous, step, pixels);
  for (; step < pixels + Rows - 1; ++step)
    UnpaethRunStep<Rows, Rows - 1, false>(&run, rows, previous, step, pixels);
}

constexpr uint32_t kPaethRunRows = 4;

bool HasSse41(void) {
  static const bool kSse41 = __builtin_cpu_supports("sse4.1");
  return kSse41;
}

}  // namespace

bool UnpaethRgbaRow(uint8_t* row, const uint8_t* previous, uint32_t count) {
  return HasSse41() ? UnpaethRgbaRowSse41(row, previous, count)
                    : UnpaethRgbaRowPortable(row, previous, count);
}

uint32_t UnfilterWholeRgbaRows(uint8_t* raw, uint32_t row_bytes, uint32_t rows) {
  if (!HasSse41() || row_bytes % 4 != 0) return 0;
  uint32_t stride = row_bytes + 1;
  static uint8_t* zeros;
  static uint32_t zeros_bytes;
  if (zeros_bytes < row_bytes) {
    free(zeros);
    zeros = static_cast<uint8_t*>(calloc(row_bytes, 1));
    zeros_bytes = zeros == nullptr ? 0 : row_bytes;
    if (zeros == nullptr) return 0;
  }
  uint32_t y = 0;
  while (y < rows) {
    uint8_t* row = raw + y * stride;
    const uint8_t* previous = y == 0 ? zeros : row - stride + 1;
    uint32_t paeth = 0;
    while (paeth < kPaethRunRows && y + paeth < rows && row[paeth * stride] == 4) paeth++;
    if (paeth >= 2) {
      uint8_t* run[kPaethRunRows];
      uint32_t taken = paeth == kPaethRunRows ? kPaethRunRows : 2;
      for (uint32_t k = 0; k < taken; ++k) {
        run[k] = row + k * stride + 1;
        row[k * stride] = 0;
      }
      if (taken == kPaethRunRows)
        UnpaethRgbaRowsSse41<kPaethRunRows>(run, previous, row_bytes);
      else
        UnpaethRgbaRowsSse41<2>(run, previous, row_bytes);
      y += taken;
      continue;
    }
    if (!UnfilterPngRow(row[0], row + 1, previous, row_bytes, 4)) break;
    row[0] = 0;
    y += 1;
  }
  return y;
}

bool InflateWholeStream(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes) {
  // Into the raw room handed out above, the slack after the image is the
  // inflate's to write over.
  uint32_t room = out_bytes;
  if (out == g_raw.bytes && g_raw.size >= kZlibWholeSlackBytes &&
      g_raw.size - kZlibWholeSlackBytes >= out_bytes)
    room = g_raw.size;
  return InflateZlibWholeInRoom(in, in_bytes, out, out_bytes, room);
}

// The walk's masked word adds are as fast here as any.
bool AddRowWords(uint8_t*, const uint8_t*, uint32_t) { return false; }
