// A check of the inflate PNG decoder as built for DOS: decodes each PNG
// file given and writes what the decoder gave, so that the same program
// built on the host can be compared with it byte for byte.
//
//   PNGDEC [/S] IN OUT [IN OUT]...
//
// OUT holds one text line "result width height bits data_bytes" and then
// the RGBA pixels when the result is kPngOk. For each file it prints the
// clock ticks the decoding took (0 on the host). Exit code 0, or 1 when a
// file could not be read or written, 2 without rooms.
//
// With /S each file goes through the row decoder (platform/png_rows.h),
// read from the file a piece at a time as the decoder asks, its rows put
// together into the same RGBA image; the ticks then include the reading.
#include <cstdio>
#include <cstring>

#include "platform/png/png_inflate.h"
#include "platform/png_rows.h"
#include "tests/dos/programs/png_target.h"

namespace {

// Files pass through this buffer within the segment, since the DOS calls
// take 16-bit offsets only.
uint8_t g_buffer[2048];

int32_t ReadWhole(const char* path, uint8_t* room, int32_t room_bytes) {
  FILE* in = fopen(path, "rb");
  if (in == nullptr) return -1;
  int32_t length = 0;
  size_t got;
  while ((got = fread(g_buffer, 1, sizeof g_buffer, in)) > 0) {
    if (static_cast<int32_t>(got) > room_bytes - length) {
      length = -1;
      break;
    }
    memcpy(room + length, g_buffer, got);
    length += static_cast<int32_t>(got);
  }
  fclose(in);
  return length;
}

int WriteResult(const char* path, int result, const PngImageInfo& info, const uint8_t* rgba) {
  FILE* out = fopen(path, "wb");
  if (out == nullptr) return 0;
  char line[80];
  int length = sprintf(line, "%d %ld %ld %d %ld\n", result, static_cast<long>(info.width),
                       static_cast<long>(info.height), info.bits_per_pixel,
                       static_cast<long>(info.data_bytes));
  int written = fwrite(line, 1, static_cast<size_t>(length), out) == static_cast<size_t>(length);
  int32_t bytes = result == kPngOk ? info.width * info.height * 4 : 0;
  for (int32_t at = 0; written && at < bytes; at += sizeof g_buffer) {
    size_t piece = bytes - at < static_cast<int32_t>(sizeof g_buffer) ? bytes - at : sizeof g_buffer;
    memcpy(g_buffer, rgba + at, piece);
    written = fwrite(g_buffer, 1, piece, out) == piece;
  }
  return fclose(out) == 0 && written;
}

int32_t ReadFromFile(void* context, uint8_t* into, int32_t bytes) {
  return static_cast<int32_t>(fread(into, 1, static_cast<size_t>(bytes), static_cast<FILE*>(context)));
}

struct RowImage {
  uint8_t* rgba;
  int32_t width;
};

void BeginImage(void* context, const PngImageInfo* info) {
  static_cast<RowImage*>(context)->width = info->width;
}

void PutRow(void* context, int32_t y, int32_t first, int32_t step, int32_t count,
            const uint8_t* rgba) {
  RowImage* image = static_cast<RowImage*>(context);
  uint8_t* to = image->rgba + (y * image->width + first) * 4;
  for (int32_t i = 0; i < count; ++i) memcpy(to + i * step * 4, rgba + i * 4, 4);
}

// The row decoder over the file: -1 when it cannot be opened.
int DecodeFromFile(const char* path, uint8_t* rgba, PngImageInfo* info) {
  FILE* in = fopen(path, "rb");
  if (in == nullptr) return -1;
  PngByteSource source = {ReadFromFile, in};
  RowImage image = {rgba, 0};
  PngRowSink sink = {BeginImage, PutRow, &image};
  int result = DecodePngRows(&source, &sink, info);
  fclose(in);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  PngRooms rooms;
  if (!FindPngRooms(&rooms)) {
    printf("No rooms for the PNG decoder.\n");
    return 2;
  }
  int first = 1;
  int by_rows = argc > 1 && (strcmp(argv[1], "/S") == 0 || strcmp(argv[1], "/s") == 0);
  if (by_rows) first = 2;
  for (int i = first; i + 1 < argc; i += 2) {
    if (by_rows) {
      PngImageInfo info;
      uint32_t start = ClockTicks();
      int result = DecodeFromFile(argv[i], rooms.rgba, &info);
      uint32_t ticks = ClockTicks() - start;
      if (result < 0) {
        printf("Cannot read %s.\n", argv[i]);
        return 1;
      }
      printf("%s %lu ticks\n", argv[i], static_cast<unsigned long>(ticks));
      if (!WriteResult(argv[i + 1], result, info, rooms.rgba)) {
        printf("Cannot write %s.\n", argv[i + 1]);
        return 1;
      }
      continue;
    }
    int32_t length = ReadWhole(argv[i], rooms.data, rooms.data_bytes);
    if (length < 0) {
      printf("Cannot read %s.\n", argv[i]);
      return 1;
    }
    PngImageInfo info;
    uint32_t start = ClockTicks();
    int result = DecodePngInRooms(rooms.data, length, rooms.rgba, kPngMaxPixelBytes, rooms.work,
                                  kPngInflateWorkBytes, &info);
    printf("%s %lu ticks\n", argv[i], static_cast<unsigned long>(ClockTicks() - start));
    if (!WriteResult(argv[i + 1], result, info, rooms.rgba)) {
      printf("Cannot write %s.\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
