/*
 * Runs DecodePngRows over a PNG in memory and gathers its rows into one RGBA image. ReadPiece
 * advances the Source, Begin sizes the tally in Image, Row fills it, and DecodeRowsInPieces checks
 * the tally once decoding succeeds. Calls out of order or out of bounds show as test failures, not
 * in the return code.
 */
#include "tests/image_formats/png_rows_pieces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/png_rows.h"

namespace {

struct Source {
  const uint8_t* data;
  int32_t length;
  int32_t at;
  int32_t piece;
};

// Gives the least of what is left, what is asked and the piece size: 1000 bytes in pieces of 333
// come as at most 333, 333, 333 and 1, then 0.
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
  int begun;
  int fits;
  uint8_t* rgba;
  int32_t room;
  std::vector<uint8_t> written;  // times each pixel was given
};

void Begin(void* context, const PngImageInfo* info) {
  Image* image = static_cast<Image*>(context);
  EXPECT_EQ(0, image->begun) << "begin twice";
  image->begun += 1;
  image->info = *info;
  // Too little room does not stop the decoding: rows are still tallied, but their pixels are not
  // copied.
  image->fits = info->width * info->height * 4 <= image->room;
  image->written.assign(static_cast<size_t>(info->width) * info->height, 0);
}

void Row(void* context, int32_t y, int32_t first, int32_t step, int32_t count,
         const uint8_t* rgba) {
  Image* image = static_cast<Image*>(context);
  // A failed assertion leaves Row alone, so a bad row writes nothing while the decoder carries on.
  ASSERT_EQ(1, image->begun) << "a row before begin";
  ASSERT_TRUE(y >= 0 && y < image->info.height) << "row " << y;
  ASSERT_TRUE(first >= 0 && step > 0 && count > 0 &&
              first + (count - 1) * step < image->info.width)
      << "row " << y << " from " << first << " by " << step << " for " << count;
  for (int32_t i = 0; i < count; ++i) {
    int32_t pixel = y * image->info.width + first + i * step;
    image->written[static_cast<size_t>(pixel)] += 1;
    if (image->fits) memcpy(image->rgba + pixel * 4, rgba + i * 4, 4);
  }
}

}  // namespace

int DecodeRowsInPieces(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                       PngImageInfo* info, int32_t piece_bytes) {
  Source source = {data, data == nullptr ? 0 : length, 0, piece_bytes};
  PngByteSource bytes = {ReadPiece, &source};
  Image image = {};
  image.rgba = rgba;
  image.room = rgba_room;
  PngRowSink sink = {Begin, Row, &image};
  int result = DecodePngRows(&bytes, &sink, info);
  if (result != kPngOk) {
    EXPECT_EQ(0, info->width);
    return result;
  }
  EXPECT_EQ(image.info.width, info->width);
  EXPECT_EQ(image.info.height, info->height);
  for (size_t i = 0; i < image.written.size(); ++i)
    if (image.written[i] != 1) {
      ADD_FAILURE() << "pixel " << i << " given " << int{image.written[i]} << " times";
      break;
    }
  // Room is judged last, so a damaged PNG reports its own error ahead of kPngNoRoom.
  if (!image.fits) {
    memset(info, 0, sizeof *info);
    return kPngNoRoom;
  }
  return kPngOk;
}
