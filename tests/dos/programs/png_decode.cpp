// A check of the inflate PNG decoder as built for DOS: decodes each PNG
// file given and writes what the decoder gave, so that the same program
// built on the host can be compared with it byte for byte.
//
//   PNGDEC [/S] IN OUT [IN OUT]...
//   PNGDEC /P IN
//
// OUT holds one text line "result width height bits data_bytes" and then
// the RGBA pixels when the result is kPngOk. For each file it prints the
// clock ticks the decoding took (0 on the host). Exit code 0, or 1 when a
// file could not be read or written, 2 without rooms.
//
// With /S each file goes through the row decoder (platform/png_rows.h),
// read from the file a piece at a time as the decoder asks, its rows put
// together into the same RGBA image; the ticks then include the reading,
// and the microseconds on the timer chip follow them.
//
// With /P the pieces of the row decoder are timed one by one on the
// file's image, each in microseconds: the file read in the reader's
// pieces, the CRC-32 of its bytes, the Adler-32 of the raw image's bytes,
// each row filter over every row of the image, the conversion of every
// row to the sink, and the row decoder whole with a sink that takes the
// rows and does nothing else. What the decoder spends besides those
// pieces is inflate's own.
#include <cstdio>
#include <cstring>

#include "platform/png/adler32.h"
#include "platform/png/png_inflate.h"
#include "platform/png/png_walk.h"
#include "platform/png/png_whole_inflate.h"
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
  if (step == 1) {
    memcpy(to, rgba, static_cast<size_t>(count) * 4);
    return;
  }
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

unsigned long Microseconds(uint32_t clocks) {
  return static_cast<unsigned long>(clocks / 1193u * 1000u + (clocks % 1193u) * 1000u / 1193u);
}

uint32_t g_mark;

void Mark() { g_mark = FineClocks(); }

void Report(const char* piece) {
  uint32_t now = FineClocks();
  printf("%s %lu us\n", piece, Microseconds(now - g_mark));
  g_mark = FineClocks();
}

void IgnoreBegin(void*, const PngImageInfo*) {}
void IgnoreRow(void*, int32_t, int32_t, int32_t, int32_t, const uint8_t*) {}

uint8_t g_rows[2][kPngRawRowBytes];
uint8_t g_pixels[kPngMaxSide * 4];
uint8_t g_palette[kPngPaletteBytes];

// The pieces of the row decoder on the image of path (see the top).
int TimePieces(const char* path, const PngRooms& rooms) {
  FILE* in = fopen(path, "rb");
  if (in == nullptr) return 0;
  Mark();
  while (fread(g_buffer, 1, kPngReaderBufferBytes, in) > 0) {
  }
  Report("read");
  fclose(in);
  int32_t length = ReadWhole(path, rooms.data, rooms.data_bytes);
  if (length < 0) return 0;

  Mark();
  uint32_t crc = 0;
  for (int32_t at = 0; at < length; at += kPngReaderBufferBytes) {
    int32_t piece = length - at < kPngReaderBufferBytes ? length - at : kPngReaderBufferBytes;
    crc = PngCrc32Update(crc, rooms.data + at, static_cast<uint32_t>(piece));
  }
  Report("crc32");

  PngReader reader;
  OpenMemoryReader(&reader, rooms.data, length);
  PngImageInfo info;
  PngFormat format;
  format.palette = g_palette;
  if (BeginPngWalk(&reader, &info, &format) != kPngOk ||
      ReadChunksBeforeImage(&reader, &format) != kPngOk)
    return 0;
  uint32_t row_bytes = PngPassRowBytes(&format, format.width);
  uint32_t pixel_bytes = (static_cast<uint32_t>(format.bits) + 7) / 8;

  Mark();
  uint32_t adler = 1;
  for (int32_t y = 0; y < format.height; ++y)
    adler = Adler32Update(adler, rooms.rgba + y * (row_bytes + 1), row_bytes + 1);
  Report("adler32");

  memset(g_rows, 0, sizeof g_rows);
  static const char* const kFilterNames[5] = {"filter0", "filter1", "filter2", "filter3",
                                              "filter4"};
  for (int filter = 0; filter < 5; ++filter) {
    Mark();
    for (int32_t y = 0; y < format.height; ++y)
      UnfilterPngRow(filter, g_rows[y & 1] + 1, g_rows[(y + 1) & 1] + 1, row_bytes, pixel_bytes);
    Report(kFilterNames[filter]);
  }

  PngRowSink sink = {IgnoreBegin, IgnoreRow, nullptr};
  PngRowTarget target = {nullptr, &sink, g_pixels};
  PngPass whole = {0, 0, 1, 1};
  g_rows[0][0] = 0;
  Mark();
  for (int32_t y = 0; y < format.height; ++y)
    TakeRow(&format, whole, y, format.width, g_rows[0], g_rows[1], &target);
  Report("convert");

  in = fopen(path, "rb");
  if (in == nullptr) return 0;
  PngByteSource source = {ReadFromFile, in};
  Mark();
  int result = DecodePngRows(&source, &sink, &info);
  Report("decode");
  fclose(in);
  printf("result %d crc %08lx adler %08lx\n", result, static_cast<unsigned long>(crc),
         static_cast<unsigned long>(adler));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  PngRooms rooms;
  if (!FindPngRooms(&rooms)) {
    printf("No rooms for the PNG decoder.\n");
    return 2;
  }
  if (argc == 3 && (strcmp(argv[1], "/P") == 0 || strcmp(argv[1], "/p") == 0)) {
    StartFineClock();
    int timed = TimePieces(argv[2], rooms);
    StopFineClock();
    if (!timed) {
      printf("Cannot read %s.\n", argv[2]);
      return 1;
    }
    return 0;
  }
  int first = 1;
  int by_rows = argc > 1 && (strcmp(argv[1], "/S") == 0 || strcmp(argv[1], "/s") == 0);
  if (by_rows) first = 2;
  for (int i = first; i + 1 < argc; i += 2) {
    if (by_rows) {
      PngImageInfo info;
      StartFineClock();
      uint32_t start = ClockTicks();
      uint32_t fine = FineClocks();
      int result = DecodeFromFile(argv[i], rooms.rgba, &info);
      fine = FineClocks() - fine;
      uint32_t ticks = ClockTicks() - start;
      StopFineClock();
      if (result < 0) {
        printf("Cannot read %s.\n", argv[i]);
        return 1;
      }
      printf("%s %lu ticks %lu us\n", argv[i], static_cast<unsigned long>(ticks),
             Microseconds(fine));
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
