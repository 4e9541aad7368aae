// The PNG decoder over zlib's inflate (png_inflate.h): the chunk walk
// (png_walk.h) over the PNG in memory, with zlib's inflate as its inflater
// and, where the target has one, a whole-buffer inflate beside it.
#include "platform/png/png_inflate.h"

#include <cstring>

#include "platform/png/png_chunks.h"
#include "platform/png/png_walk.h"
#include "platform/png/png_whole_inflate.h"
#include "zlib.h"

namespace {

// zlib's allocations, handed out in turn from the caller's room and never
// given back one by one: the room is dropped whole after the image.
struct WorkRoom {
  uint8_t* next;
  uint32_t left;
};

voidpf AllocateFromRoom(voidpf opaque, uInt items, uInt size) {
  WorkRoom* room = static_cast<WorkRoom*>(opaque);
  if (size != 0 && items > room->left / size) return Z_NULL;
  uint32_t bytes = (items * size + kPngWorkAlignBytes - 1) & ~uint32_t{kPngWorkAlignBytes - 1};
  if (bytes > room->left) return Z_NULL;
  uint8_t* piece = room->next;
  room->next += bytes;
  room->left -= bytes;
  return piece;
}

void FreeNothing(voidpf, voidpf) {}

// zlib's inflate as the walk's inflater: the piece at hand is there whole,
// as the reader is over memory.
struct ZlibInflater {
  PngInflater inflater;  // first, so that the walk's pointer is this one's
  z_stream zlib;
};

int RunZlib(PngInflater* self, PngImageStream* stream, uint8_t* out, uint32_t room,
            uint32_t* made) {
  z_stream* zlib = &reinterpret_cast<ZlibInflater*>(self)->zlib;
  const uint8_t* at = nullptr;
  uint32_t at_hand = PieceAtHand(stream, &at);
  zlib->next_in = at;
  zlib->avail_in = at_hand;
  zlib->next_out = out;
  zlib->avail_out = room;
  int zlib_result = inflate(zlib, Z_NO_FLUSH);
  TakeFromPiece(stream, at_hand - zlib->avail_in);
  *made = room - zlib->avail_out;
  switch (zlib_result) {
    case Z_OK: return kInflateGoing;
    case Z_STREAM_END: return kInflateEnded;
    case Z_MEM_ERROR: return kInflateNoMemory;
    default: return kInflateDamaged;
  }
}

// The whole-buffer way, where the target has one: all the image data
// inflated in one call, then unfiltered in place. It is taken only where
// it cannot differ from the stream read row by row: every IDAT chunk it
// reads is whole with a sound CRC, the stream ends within them, gives
// exactly the image's rows and passes its checksum, and it asks for no
// preset dictionary and a window that either is the largest or holds the
// whole image (so that no distance can reach past the window the stream
// names, which zlib checks and the whole inflate does not). Anything else
// is left to the row by row way, kWholeNotTaken, which then gives its own
// result for the damage.
enum { kWholeNotTaken = -1 };

uint32_t RawImageBytes(const PngFormat* format) {
  int count = 0;
  const PngPass* passes = PngPasses(format, &count);
  uint32_t bytes = 0;
  for (int p = 0; p < count; ++p) {
    int32_t width = PngPassCount(format->width, passes[p].x0, passes[p].dx);
    int32_t height = PngPassCount(format->height, passes[p].y0, passes[p].dy);
    if (width != 0) bytes += static_cast<uint32_t>(height) * (PngPassRowBytes(format, width) + 1);
  }
  return bytes;
}

// The IDAT chunks that follow one another from the reader's one on and are
// whole: how many, and the bytes of image data they hold. Their CRCs are
// looked at only once the target has shown it has a whole inflate.
void CountWholeImageChunks(PngReader reader, uint32_t* chunks, uint32_t* bytes) {
  *chunks = 0;
  *bytes = 0;
  for (;;) {
    uint32_t length = reader.chunk_length;
    if (BytesAtHand(&reader) < 4 || length > static_cast<uint32_t>(BytesAtHand(&reader) - 4))
      return;
    reader.start += static_cast<int32_t>(length) + 4;
    if (length > 0x7FFFFFFFu - *bytes) return;
    *chunks += 1;
    *bytes += length;
    if (ReadChunkHeader(&reader) != kPngOk || !ChunkIs(&reader, "IDAT")) return;
  }
}

int StreamHeaderFitsWhole(const uint8_t* stream, uint32_t bytes, uint32_t raw_bytes) {
  if (bytes < 2) return 0;
  uint32_t window_bits = (stream[0] >> 4) + 8u;
  if (stream[1] & 0x20) return 0;  // a preset dictionary
  return window_bits == 15 || (window_bits < 15 && raw_bytes <= (1u << window_bits));
}

int DecodeWhole(const PngReader* reader, const PngFormat* format, uint8_t* zero_row,
                uint8_t* rgba) {
  uint32_t chunks = 0;
  uint32_t stream_bytes = 0;
  CountWholeImageChunks(*reader, &chunks, &stream_bytes);
  if (chunks == 0) return kWholeNotTaken;
  uint32_t raw_bytes = RawImageBytes(format);
  uint8_t* raw = nullptr;
  uint8_t* gathered = nullptr;
  if (!TakeWholeInflateRooms(raw_bytes, chunks > 1 ? stream_bytes : 0, &raw, &gathered))
    return kWholeNotTaken;
  // The chunks up to the first with a damaged CRC, gathered into one piece
  // where there are several.
  PngReader walk = *reader;
  uint32_t sound = 0;
  stream_bytes = 0;
  for (uint32_t c = 0; c < chunks; ++c) {
    if (c > 0) ReadChunkHeader(&walk);
    const uint8_t* piece = walk.bytes + walk.start;
    uint32_t length = walk.chunk_length;
    int crc_sound = 0;
    FinishChunk(&walk, &crc_sound);
    if (!crc_sound) break;
    if (chunks > 1) memcpy(gathered + stream_bytes, piece, length);
    stream_bytes += length;
    sound += 1;
  }
  if (sound == 0) return kWholeNotTaken;
  const uint8_t* stream = chunks > 1 ? gathered : reader->bytes + reader->start;
  if (!StreamHeaderFitsWhole(stream, stream_bytes, raw_bytes) ||
      !InflateWholeStream(stream, stream_bytes, raw, raw_bytes))
    return kWholeNotTaken;

  if (!format->interlaced && format->bits == 32) {
    UnfilterWholeRgbaRows(raw, PngPassRowBytes(format, format->width),
                          static_cast<uint32_t>(format->height));
  }
  PngRowTarget target = {rgba, nullptr, nullptr};
  int count = 0;
  const PngPass* passes = PngPasses(format, &count);
  uint8_t* row = raw;
  for (int p = 0; p < count; ++p) {
    int32_t width = PngPassCount(format->width, passes[p].x0, passes[p].dx);
    int32_t height = PngPassCount(format->height, passes[p].y0, passes[p].dy);
    if (width == 0 || height == 0) continue;
    uint32_t row_bytes = PngPassRowBytes(format, width);
    memset(zero_row, 0, row_bytes + 1);
    const uint8_t* previous = zero_row;
    for (int32_t j = 0; j < height; ++j) {
      int result = TakeRow(format, passes[p], j, width, row, previous, &target);
      if (result != kPngOk) return result;
      previous = row;
      row += row_bytes + 1;
    }
  }
  return kPngOk;
}

int DecodeWithWork(const uint8_t* data, int32_t length, PngImageInfo* header, uint8_t* rgba,
                   uint8_t* work) {
  // The work room: zlib's allocations first, where the room is aligned,
  // then the palette and the two rows.
  WorkRoom room = {work, kPngInflateStateBytes + kPngInflateWindowBytes};
  PngFormat format;
  format.palette = work + kPngInflateStateBytes + kPngInflateWindowBytes;
  uint8_t* rows[2] = {format.palette + kPngPaletteBytes,
                      format.palette + kPngPaletteBytes + kPngRawRowBytes};

  ZlibInflater inflater;
  memset(&inflater, 0, sizeof inflater);
  inflater.inflater.run = RunZlib;
  PngImageStream stream;
  memset(&stream, 0, sizeof stream);
  stream.inflater = &inflater.inflater;
  OpenMemoryReader(&stream.reader, data, length);
  int result = BeginPngWalk(&stream.reader, header, &format);
  if (result != kPngOk) return result;
  result = ReadChunksBeforeImage(&stream.reader, &format);
  if (result != kPngOk) return result;
  result = DecodeWhole(&stream.reader, &format, rows[0], rgba);
  if (result != kWholeNotTaken) return result;

  inflater.zlib.zalloc = AllocateFromRoom;
  inflater.zlib.zfree = FreeNothing;
  inflater.zlib.opaque = &room;
  // Window size 0: the one the stream's header asks for, as the host's
  // PNG library takes it, so that a stream reaching further back than it
  // said is damaged on both.
  int zlib_result = inflateInit2(&inflater.zlib, 0);
  if (zlib_result != Z_OK) return zlib_result == Z_MEM_ERROR ? kPngNoRoom : kPngCorrupt;
  PngRowTarget target = {rgba, nullptr, nullptr};
  result = DecodeImageData(&stream, &format, rows, &target);
  inflateEnd(&inflater.zlib);
  return result;
}

}  // namespace

int DecodePngInRooms(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                     uint8_t* work, int32_t work_room, PngImageInfo* info) {
  PngImageInfo header;
  int result = BeginPngDecode(data, length, rgba_room, &header, info);
  if (result != kPngOk) return result;
  if (work == nullptr || work_room < kPngInflateWorkBytes) return kPngNoRoom;

  uint32_t misalignment = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(work)) &
                          (kPngWorkAlignBytes - 1);
  if (misalignment != 0) work += kPngWorkAlignBytes - misalignment;
  result = DecodeWithWork(data, length, &header, rgba, work);
  if (result != kPngOk) return result;

  *info = header;
  info->data_bytes = PngDataBytes(data, length);
  return kPngOk;
}
