// A check of the inflate PNG decoder as built for DOS: decodes each PNG
// file given and writes what the decoder gave, so that the same program
// built on the host can be compared with it byte for byte.
//
//   PNGDEC IN OUT [IN OUT]...
//
// OUT holds one text line "result width height bits data_bytes" and then
// the RGBA pixels when the result is kPngOk. For each file it prints the
// clock ticks the decoding took (0 on the host). Exit code 0, or 1 when a
// file could not be read or written, 2 without rooms.
#include <cstdio>
#include <cstring>

#include "platform/png/png_inflate.h"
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

}  // namespace

int main(int argc, char** argv) {
  PngRooms rooms;
  if (!FindPngRooms(&rooms)) {
    printf("No rooms for the PNG decoder.\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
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
