// DecodePngRows (platform/png_rows.h): the chunk walk (png_walk.h) over
// the byte source, with the inflater whose window lies in a far block
// (far_inflate.h). Everything else it needs is here, in the program's own
// data: the reader's buffer, two raw rows (the palette within the first)
// and a row of pixels beside the inflater's tables and recent output.
#include "platform/png_rows.h"

#include <cstring>

#include "platform/png/far_inflate.h"
#include "platform/png/png_walk.h"

namespace {

// The palette lies in the second half of the first raw row: only a
// palette image reads it, and its rows take at most 1 + 256 bytes. Other
// images' rows may cover it, as nothing reads it then.
enum { kPaletteInRow = kPngRawRowBytes - 1 - kPngPaletteBytes };
static_assert(kPaletteInRow >= 1 + kPngMaxSide, "the palette lies beyond a palette image's row");

struct RowsRoom {
  FarInflate inflate;
  uint8_t buffer[kPngReaderBufferBytes];
  uint8_t rows[2][kPngRawRowBytes];
  uint8_t pixels[kPngMaxSide * 4];
};

RowsRoom g_room;

int Decode(const PngByteSource* source, const PngRowSink* sink, PngImageInfo* info) {
  PngImageStream stream;
  memset(&stream, 0, sizeof stream);
  OpenSourceReader(&stream.reader, source, g_room.buffer);
  PngFormat format;
  format.palette = g_room.rows[0] + kPaletteInRow;
  int result = BeginPngWalk(&stream.reader, info, &format);
  if (result != kPngOk) return result;
  if (!StartFarInflate(&g_room.inflate)) return kPngNoRoom;
  sink->begin(sink->context, info);
  stream.inflater = &g_room.inflate.inflater;
  result = ReadChunksBeforeImage(&stream.reader, &format);
  if (result == kPngOk) {
    uint8_t* rows[2] = {g_room.rows[0], g_room.rows[1]};
    PngRowTarget target = {nullptr, sink, g_room.pixels};
    result = SettleOpenPiece(&stream, DecodeImageData(&stream, &format, rows, &target));
  }
  EndFarInflate(&g_room.inflate);
  if (result == kPngOk) info->data_bytes = WalkToPngEnd(&stream.reader);
  return result;
}

}  // namespace

int DecodePngRows(const PngByteSource* source, const PngRowSink* sink, PngImageInfo* info) {
  int result = Decode(source, sink, info);
  if (result != kPngOk) memset(info, 0, sizeof *info);
  return result;
}
