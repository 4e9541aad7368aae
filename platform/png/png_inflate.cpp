// The PNG decoder over zlib's inflate (png_inflate.h).
//
// The chunks are read in the order, and with the strictness, of the host
// decoder over the system's PNG library, so that both give the same result
// for the same damage:
// - every chunk before the image data is read whole (short data is
//   kPngTruncated) and checked: a damaged CRC makes a critical chunk
//   kPngCorrupt and an ancillary one ignored; a second IHDR or PLTE, an
//   IEND before the image, a palette image without PLTE, an unknown
//   critical chunk, an empty PLTE and an invalid chunk name or length are
//   kPngCorrupt; a PLTE of a grey image, a PLTE of an RGB image that is
//   no whole number of entries and a tRNS that does not fit its image are
//   ignored;
// - the image data is taken from the IDAT chunks in pieces of at most
//   kIdatPieceBytes, each of which must be there whole, and inflated one
//   row at a time; a stream that ends before the last row, or a next
//   chunk that is not IDAT while rows are missing, is kPngCorrupt, except
//   that one which ended with a whole row first takes the next piece of
//   image data, so that data which stops on the way is kPngTruncated;
// - after the last row the stream is read on while it gives more data:
//   damage met there (a wrong checksum) is not an error, but a stream
//   that gives excess data must end within the IDAT chunks; the current
//   IDAT chunk must be there whole with a sound CRC. Chunks after it are
//   not read, but their lengths tell where the PNG ends (PngDataBytes).
//
// Pixels come out as 8-bit RGBA: 16-bit samples keep their high byte,
// samples below 8 bits are scaled to 0..255, palette entries past the end
// of PLTE are black, and tRNS is matched against the samples as stored
// (before 16-bit samples lose their low byte).
#include "platform/png/png_inflate.h"

#include <cstring>

#include "platform/png/png_chunks.h"
#include "platform/png/png_whole_inflate.h"
#include "platform/progress.h"
#include "zlib.h"

namespace {

enum { kIdatPieceBytes = 8192 };
enum { kEndScratchBytes = 1024 };
enum { kMaxChunkLength = 0x7FFFFFFF };
enum { kColourGrey = 0, kColourRgb = 2, kColourPalette = 3, kColourGreyAlpha = 4, kColourRgba = 6 };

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

int IsCritical(const uint8_t* type) { return (type[0] & 0x20) == 0; }

int IsChunkNameValid(const uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    uint8_t c = type[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 0;
  }
  return 1;
}

// What the image is and what its chunks before the data said.
struct PngFormat {
  int32_t width;
  int32_t height;
  int depth;
  int colour_type;
  int interlaced;
  int bits;  // per pixel, as stored
  int has_plte;
  int palette_entries;
  uint8_t* palette;  // 256 RGBA entries, in the work room
  int has_trns;
  uint32_t trns[3];  // the transparent grey or RGB, masked to the depth
};

// The reader over the chunks, at the position the next byte is read from.
struct ChunkReader {
  const uint8_t* data;
  int32_t length;
  int32_t at;
  int32_t chunk_type_at;  // where the current chunk's type begins
  uint32_t chunk_length;
  uint32_t data_left;     // bytes of the current chunk not yet taken
};

int32_t BytesLeft(const ChunkReader* reader) { return reader->length - reader->at; }

// Reads the next chunk's length and type; reader->at is then its data.
int ReadChunkHeader(ChunkReader* reader) {
  if (BytesLeft(reader) < 8) return kPngTruncated;
  uint32_t length = ReadPngWord(reader->data + reader->at);
  if (length > kMaxChunkLength) return kPngCorrupt;
  if (!IsChunkNameValid(reader->data + reader->at + 4)) return kPngCorrupt;
  reader->chunk_type_at = reader->at + 4;
  reader->chunk_length = length;
  reader->data_left = length;
  reader->at += 8;
  return kPngOk;
}

const uint8_t* ChunkType(const ChunkReader* reader) {
  return reader->data + reader->chunk_type_at;
}

int ChunkIs(const ChunkReader* reader, const char* type) {
  return memcmp(ChunkType(reader), type, 4) == 0;
}

// Skips what is left of the current chunk and its CRC. *crc_sound tells
// whether the CRC matches.
int FinishChunk(ChunkReader* reader, int* crc_sound) {
  if (static_cast<uint32_t>(BytesLeft(reader)) < 4 ||
      reader->data_left > static_cast<uint32_t>(BytesLeft(reader) - 4))
    return kPngTruncated;
  reader->at += static_cast<int32_t>(reader->data_left);
  reader->data_left = 0;
  uint32_t stored = ReadPngWord(reader->data + reader->at);
  reader->at += 4;
  *crc_sound = PngCrc32(reader->data + reader->chunk_type_at, 4 + reader->chunk_length) == stored;
  return kPngOk;
}

// As FinishChunk, without the CRC.
int FinishChunkUnchecked(ChunkReader* reader) {
  if (static_cast<uint32_t>(BytesLeft(reader)) < 4 ||
      reader->data_left > static_cast<uint32_t>(BytesLeft(reader) - 4))
    return kPngTruncated;
  reader->at += static_cast<int32_t>(reader->data_left) + 4;
  reader->data_left = 0;
  return kPngOk;
}

// The end of a chunk that the image cannot do without.
int FinishCriticalChunk(ChunkReader* reader) {
  int crc_sound = 0;
  int result = FinishChunk(reader, &crc_sound);
  if (result != kPngOk) return result;
  return crc_sound ? kPngOk : kPngCorrupt;
}

int HeaderCrcSound(const uint8_t* data) {
  const uint8_t* chunk = data + kPngSignatureBytes;
  return PngCrc32(chunk + 4, 4 + 13) == ReadPngWord(chunk + 8 + 13);
}

// PLTE: required by a palette image, ignored by grey ones. In an RGB image
// it is a suggestion, not used, but one that is empty is damage all the
// same. Entries past what the depth can index are dropped.
int TakePalette(PngFormat* format, const uint8_t* bytes, uint32_t length) {
  if (format->colour_type == kColourGrey || format->colour_type == kColourGreyAlpha)
    return kPngOk;
  int needed = format->colour_type == kColourPalette;
  if (length > 256 * 3 || length % 3 != 0) return needed ? kPngCorrupt : kPngOk;
  if (length == 0) return kPngCorrupt;
  // A tRNS met before the palette is cancelled, as the system's library
  // does; it still counts as seen, so a later one is ignored as a second.
  // No stored sample (at most 16 bits) matches the value put in its place.
  if (format->has_trns) format->trns[0] = 0xFFFFFFFFu;
  if (!needed) return kPngOk;
  int entries = static_cast<int>(length / 3);
  if (entries > (1 << format->depth)) entries = 1 << format->depth;
  for (int i = 0; i < entries; ++i) memcpy(format->palette + i * 4, bytes + i * 3, 3);
  format->palette_entries = entries;
  return kPngOk;
}

// tRNS: one grey or RGB value that is transparent, or the alpha of the
// first palette entries. One that does not fit the image is ignored.
void TakeTransparency(PngFormat* format, const uint8_t* bytes, uint32_t length) {
  uint32_t mask = format->depth == 16 ? 0xFFFFu : (1u << format->depth) - 1;
  switch (format->colour_type) {
    case kColourGrey:
      if (length != 2) return;
      format->trns[0] = ((uint32_t{bytes[0]} << 8) | bytes[1]) & mask;
      break;
    case kColourRgb:
      if (length != 6) return;
      for (int i = 0; i < 3; ++i)
        format->trns[i] = ((uint32_t{bytes[2 * i]} << 8) | bytes[2 * i + 1]) & mask;
      break;
    case kColourPalette:
      if (!format->has_plte || length == 0 ||
          length > static_cast<uint32_t>(format->palette_entries))
        return;
      for (uint32_t i = 0; i < length; ++i) format->palette[i * 4 + 3] = bytes[i];
      break;
    default:
      return;  // the image has an alpha channel of its own
  }
  format->has_trns = 1;
}

// One chunk before the image data, read whole.
int TakeChunk(ChunkReader* reader, PngFormat* format) {
  const uint8_t* type = ChunkType(reader);
  const uint8_t* bytes = reader->data + reader->at;
  uint32_t length = reader->chunk_length;
  int is_plte = ChunkIs(reader, "PLTE");
  if (ChunkIs(reader, "IHDR") || ChunkIs(reader, "IEND")) return kPngCorrupt;
  if (is_plte && format->has_plte) return kPngCorrupt;
  int crc_sound = 0;
  int result = FinishChunk(reader, &crc_sound);
  if (result != kPngOk) return result;
  if (IsCritical(type) && !crc_sound) return kPngCorrupt;
  if (is_plte) {
    format->has_plte = 1;
    return TakePalette(format, bytes, length);
  }
  if (IsCritical(type)) return kPngCorrupt;  // a critical chunk we do not know
  if (crc_sound && !format->has_trns && memcmp(type, "tRNS", 4) == 0)
    TakeTransparency(format, bytes, length);
  return kPngOk;
}

// Reads the chunks up to the first IDAT, whose header is then read.
int ReadChunksBeforeImage(ChunkReader* reader, PngFormat* format) {
  for (;;) {
    int result = ReadChunkHeader(reader);
    if (result != kPngOk) return result;
    if (ChunkIs(reader, "IDAT")) {
      if (format->colour_type == kColourPalette && !format->has_plte) return kPngCorrupt;
      return kPngOk;
    }
    result = TakeChunk(reader, format);
    if (result != kPngOk) return result;
  }
}

// The inflate stream over the IDAT chunks.
struct ImageStream {
  ChunkReader reader;
  z_stream zlib;
  int ended;  // the stream has given its end
};

// Hands inflate the next piece of image data, moving on to the next IDAT
// chunk when the current one is used up.
int FeedStream(ImageStream* stream) {
  ChunkReader* reader = &stream->reader;
  while (reader->data_left == 0) {
    int result = FinishCriticalChunk(reader);
    if (result == kPngOk) result = ReadChunkHeader(reader);
    if (result != kPngOk) return result;
    if (!ChunkIs(reader, "IDAT")) return kPngCorrupt;  // image data ends early
  }
  uint32_t piece = reader->data_left < uint32_t{kIdatPieceBytes} ? reader->data_left
                                                         : uint32_t{kIdatPieceBytes};
  if (piece > static_cast<uint32_t>(BytesLeft(reader))) return kPngTruncated;
  stream->zlib.next_in = reader->data + reader->at;
  stream->zlib.avail_in = piece;
  reader->at += static_cast<int32_t>(piece);
  reader->data_left -= piece;
  return kPngOk;
}

int InflateResult(int zlib_result) {
  return zlib_result == Z_MEM_ERROR ? kPngNoRoom : kPngCorrupt;
}

// Inflates exactly count bytes into out: one filtered row.
int InflateRow(ImageStream* stream, uint8_t* out, uint32_t count) {
  z_stream* zlib = &stream->zlib;
  if (stream->ended) {
    // The stream ended with the row before. The system's library takes
    // the next piece of image data before it finds that out, so that data
    // which stops on the way there is truncated, not corrupt.
    if (zlib->avail_in == 0) {
      int result = FeedStream(stream);
      if (result != kPngOk) return result;
    }
    return kPngCorrupt;
  }
  zlib->next_out = out;
  uint32_t missing = count;
  while (missing > 0) {
    if (stream->ended) return kPngCorrupt;
    if (zlib->avail_in == 0) {
      int result = FeedStream(stream);
      if (result != kPngOk) return result;
    }
    zlib->avail_out = missing;
    int zlib_result = inflate(zlib, Z_NO_FLUSH);
    missing = zlib->avail_out;
    if (zlib_result == Z_STREAM_END) {
      stream->ended = 1;
    } else if (zlib_result != Z_OK) {
      return InflateResult(zlib_result);
    }
  }
  return kPngOk;
}

// After the last row: reads the stream on, from chunk to chunk, while it
// gives more data, to its end or to damage (which is no error here); then
// the rest of the current IDAT chunk. A stream that gives nothing more at
// once is left there.
int FinishImageStream(ImageStream* stream, uint8_t* scratch) {
  z_stream* zlib = &stream->zlib;
  uint32_t excess = 0;
  while (!stream->ended) {
    if (zlib->avail_in == 0) {
      int result = FeedStream(stream);
      if (result != kPngOk) return result;
    }
    zlib->next_out = scratch;
    zlib->avail_out = kEndScratchBytes;
    int zlib_result = inflate(zlib, Z_NO_FLUSH);
    excess += kEndScratchBytes - zlib->avail_out;
    if (zlib_result != Z_OK || excess == 0) break;
  }
  return FinishCriticalChunk(&stream->reader);
}

// The predictor of filter 4: of left, up and up-left the one nearest to
// left + up - up_left, ties going in that order. The three distances are
// |up - up_left|, |left - up_left| and |left + up - 2 up_left|, and the
// choice is made with selections, not jumps: which one wins changes from
// byte to byte in a way no branch predictor guesses.
inline uint8_t Paeth(int left, int up, int up_left) {
  int to_left = up - up_left;
  int to_up = left - up_left;
  int to_up_left = to_left + to_up;
  to_left = to_left < 0 ? -to_left : to_left;
  to_up = to_up < 0 ? -to_up : to_up;
  to_up_left = to_up_left < 0 ? -to_up_left : to_up_left;
  int nearer = to_up <= to_up_left ? up : up_left;
  int nearest = to_left <= to_up && to_left <= to_up_left ? left : nearer;
  return static_cast<uint8_t>(nearest);
}

// Undoes the row's filter; row and previous hold count bytes, previous all
// zero for the first row of a pass. 0 for a filter the format lacks. One
// loop per filter, as this is where the time of large images goes.
int Unfilter(int filter, uint8_t* row, const uint8_t* previous, uint32_t count,
             uint32_t pixel_bytes) {
  uint32_t lead = pixel_bytes < count ? pixel_bytes : count;
  switch (filter) {
    case 0:
      return 1;
    case 1:
      for (uint32_t i = pixel_bytes; i < count; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - pixel_bytes]);
      return 1;
    case 2:
      for (uint32_t i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
      return 1;
    case 3:
      for (uint32_t i = 0; i < lead; ++i) row[i] = static_cast<uint8_t>(row[i] + (previous[i] >> 1));
      for (uint32_t i = lead; i < count; ++i)
        row[i] = static_cast<uint8_t>(row[i] + ((row[i - pixel_bytes] + previous[i]) >> 1));
      return 1;
    case 4:
      // Rows of 4-byte pixels (RGBA at 8 bits, grey and alpha at 16) the
      // target may do faster: on Linux a pixel at a time.
      if (pixel_bytes == 4 && count % 4 == 0 && UnpaethRgbaRow(row, previous, count)) return 1;
      for (uint32_t i = 0; i < lead; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
      for (uint32_t i = lead; i < count; ++i)
        row[i] = static_cast<uint8_t>(
            row[i] + Paeth(row[i - pixel_bytes], previous[i], previous[i - pixel_bytes]));
      return 1;
    default:
      return 0;
  }
}

// The sample of a pixel below 8 bits, first pixel in the high bits.
uint32_t SmallSample(const uint8_t* row, int32_t x, int depth) {
  uint32_t bit = static_cast<uint32_t>(x) * static_cast<uint32_t>(depth);
  int shift = 8 - depth - static_cast<int>(bit & 7);
  return (row[bit >> 3] >> shift) & ((1u << depth) - 1);
}

// Sample c of pixel x in a row of 8- or 16-bit samples: the whole value,
// and through *high its high byte.
uint32_t WideSample(const PngFormat* format, const uint8_t* row, int32_t x, int c, int channels,
                    uint8_t* high) {
  if (format->depth == 8) {
    *high = row[x * channels + c];
    return *high;
  }
  const uint8_t* at = row + (x * channels + c) * 2;
  *high = at[0];
  return (uint32_t{at[0]} << 8) | at[1];
}

void ConvertPixel(const PngFormat* format, const uint8_t* row, int32_t x, uint8_t* out) {
  uint8_t high[4] = {0, 0, 0, 255};
  uint32_t value[3] = {0, 0, 0};
  switch (format->colour_type) {
    case kColourPalette: {
      uint32_t index = format->depth < 8 ? SmallSample(row, x, format->depth) : row[x];
      memcpy(out, format->palette + index * 4, 4);
      return;
    }
    case kColourGrey:
      if (format->depth < 8) {
        value[0] = SmallSample(row, x, format->depth);
        high[0] = static_cast<uint8_t>(value[0] * (255u / ((1u << format->depth) - 1)));
      } else {
        value[0] = WideSample(format, row, x, 0, 1, &high[0]);
      }
      high[1] = high[2] = high[0];
      if (format->has_trns && value[0] == format->trns[0]) high[3] = 0;
      break;
    case kColourRgb:
      for (int c = 0; c < 3; ++c) value[c] = WideSample(format, row, x, c, 3, &high[c]);
      if (format->has_trns && value[0] == format->trns[0] && value[1] == format->trns[1] &&
          value[2] == format->trns[2])
        high[3] = 0;
      break;
    case kColourGreyAlpha:
      WideSample(format, row, x, 0, 2, &high[0]);
      WideSample(format, row, x, 1, 2, &high[3]);
      high[1] = high[2] = high[0];
      break;
    default:  // RGBA
      for (int c = 0; c < 4; ++c) WideSample(format, row, x, c, 4, &high[c]);
      break;
  }
  memcpy(out, high, 4);
}

// One pass of the image: every pixel at (x0 + i * dx, y0 + j * dy).
struct Pass {
  int x0, y0, dx, dy;
};

const Pass kWholeImage[1] = {{0, 0, 1, 1}};
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

int32_t PassCount(int32_t size, int start, int step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

uint32_t PassRowBytes(const PngFormat* format, int32_t width) {
  return (static_cast<uint32_t>(width) * static_cast<uint32_t>(format->bits) + 7) / 8;
}

// Unfilters one row of a pass (its filter byte first) over the one before
// and converts it into its pixels of rgba.
int TakeRow(const PngFormat* format, const Pass& pass, int32_t j, int32_t width, uint8_t* row,
            const uint8_t* previous, uint8_t* rgba) {
  uint32_t row_bytes = PassRowBytes(format, width);
  uint32_t pixel_bytes = (static_cast<uint32_t>(format->bits) + 7) / 8;
  if (!Unfilter(row[0], row + 1, previous + 1, row_bytes, pixel_bytes)) return kPngCorrupt;
  uint8_t* out = rgba + ((pass.y0 + j * pass.dy) * format->width + pass.x0) * 4;
  if (format->colour_type == kColourRgba && format->depth == 8 && pass.dx == 1) {
    memcpy(out, row + 1, row_bytes);  // already what the caller wants
    return kPngOk;
  }
  for (int32_t i = 0; i < width; ++i) ConvertPixel(format, row + 1, i, out + i * pass.dx * 4);
  return kPngOk;
}

// Inflates, unfilters and converts the rows of one pass into rgba.
int DecodePass(ImageStream* stream, const PngFormat* format, const Pass& pass, uint8_t* rows[2],
               uint8_t* rgba) {
  int32_t width = PassCount(format->width, pass.x0, pass.dx);
  int32_t height = PassCount(format->height, pass.y0, pass.dy);
  if (width == 0 || height == 0) return kPngOk;
  uint32_t row_bytes = PassRowBytes(format, width);
  memset(rows[0], 0, row_bytes + 1);
  for (int32_t j = 0; j < height; ++j) {
    ProgressStep();
    uint8_t* previous = rows[j & 1];
    uint8_t* row = rows[(j + 1) & 1];
    int result = InflateRow(stream, row, row_bytes + 1);
    if (result != kPngOk) return result;
    result = TakeRow(format, pass, j, width, row, previous, rgba);
    if (result != kPngOk) return result;
  }
  return kPngOk;
}

int DecodeImageData(ImageStream* stream, const PngFormat* format, uint8_t* rows[2],
                    uint8_t* rgba) {
  const Pass* passes = format->interlaced ? kAdam7 : kWholeImage;
  int count = format->interlaced ? 7 : 1;
  for (int p = 0; p < count; ++p) {
    int result = DecodePass(stream, format, passes[p], rows, rgba);
    if (result != kPngOk) return result;
  }
  return FinishImageStream(stream, rows[0]);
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
  const Pass* passes = format->interlaced ? kAdam7 : kWholeImage;
  int count = format->interlaced ? 7 : 1;
  uint32_t bytes = 0;
  for (int p = 0; p < count; ++p) {
    int32_t width = PassCount(format->width, passes[p].x0, passes[p].dx);
    int32_t height = PassCount(format->height, passes[p].y0, passes[p].dy);
    if (width != 0) bytes += static_cast<uint32_t>(height) * (PassRowBytes(format, width) + 1);
  }
  return bytes;
}

// The IDAT chunks that follow one another from the reader's one on and are
// whole: how many, and the bytes of image data they hold. Their CRCs are
// looked at only once the target has shown it has a whole inflate.
void CountWholeImageChunks(ChunkReader reader, uint32_t* chunks, uint32_t* bytes) {
  *chunks = 0;
  *bytes = 0;
  for (;;) {
    uint32_t length = reader.chunk_length;
    if (FinishChunkUnchecked(&reader) != kPngOk) return;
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

int DecodeWhole(const ChunkReader* reader, const PngFormat* format, uint8_t* zero_row,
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
  ChunkReader walk = *reader;
  uint32_t sound = 0;
  stream_bytes = 0;
  for (uint32_t c = 0; c < chunks; ++c) {
    if (c > 0) ReadChunkHeader(&walk);
    const uint8_t* piece = walk.data + walk.at;
    uint32_t length = walk.chunk_length;
    int crc_sound = 0;
    FinishChunk(&walk, &crc_sound);
    if (!crc_sound) break;
    if (chunks > 1) memcpy(gathered + stream_bytes, piece, length);
    stream_bytes += length;
    sound += 1;
  }
  if (sound == 0) return kWholeNotTaken;
  const uint8_t* stream = chunks > 1 ? gathered : reader->data + reader->at;
  if (!StreamHeaderFitsWhole(stream, stream_bytes, raw_bytes) ||
      !InflateWholeStream(stream, stream_bytes, raw, raw_bytes))
    return kWholeNotTaken;

  const Pass* passes = format->interlaced ? kAdam7 : kWholeImage;
  int count = format->interlaced ? 7 : 1;
  uint8_t* row = raw;
  for (int p = 0; p < count; ++p) {
    int32_t width = PassCount(format->width, passes[p].x0, passes[p].dx);
    int32_t height = PassCount(format->height, passes[p].y0, passes[p].dy);
    if (width == 0 || height == 0) continue;
    uint32_t row_bytes = PassRowBytes(format, width);
    memset(zero_row, 0, row_bytes + 1);
    const uint8_t* previous = zero_row;
    for (int32_t j = 0; j < height; ++j) {
      int result = TakeRow(format, passes[p], j, width, row, previous, rgba);
      if (result != kPngOk) return result;
      previous = row;
      row += row_bytes + 1;
    }
  }
  return kPngOk;
}

int DecodeWithWork(const uint8_t* data, int32_t length, const PngImageInfo* header,
                   uint8_t* rgba, uint8_t* work) {
  PngFormat format;
  memset(&format, 0, sizeof format);
  const uint8_t* fields = data + kPngSignatureBytes + 8;
  format.width = header->width;
  format.height = header->height;
  format.depth = fields[8];
  format.colour_type = fields[9];
  format.interlaced = fields[12];
  format.bits = header->bits_per_pixel;

  // The work room: zlib's allocations first, where the room is aligned,
  // then the palette and the two rows.
  WorkRoom room = {work, kPngInflateStateBytes + kPngInflateWindowBytes};
  format.palette = work + kPngInflateStateBytes + kPngInflateWindowBytes;
  uint8_t* rows[2] = {format.palette + kPngPaletteBytes,
                      format.palette + kPngPaletteBytes + kPngRawRowBytes};
  static const uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};
  for (int i = 0; i < 256; ++i) memcpy(format.palette + i * 4, kOpaqueBlack, 4);

  ImageStream stream;
  memset(&stream, 0, sizeof stream);
  stream.reader.data = data;
  stream.reader.length = length;
  stream.reader.at = kPngSignatureBytes + kPngHeaderChunkBytes;
  int result = ReadChunksBeforeImage(&stream.reader, &format);
  if (result != kPngOk) return result;
  result = DecodeWhole(&stream.reader, &format, rows[0], rgba);
  if (result != kWholeNotTaken) return result;

  stream.zlib.zalloc = AllocateFromRoom;
  stream.zlib.zfree = FreeNothing;
  stream.zlib.opaque = &room;
  // Window size 0: the one the stream's header asks for, as the host's
  // PNG library takes it, so that a stream reaching further back than it
  // said is damaged on both.
  int zlib_result = inflateInit2(&stream.zlib, 0);
  if (zlib_result != Z_OK) return InflateResult(zlib_result);
  result = DecodeImageData(&stream, &format, rows, rgba);
  inflateEnd(&stream.zlib);
  return result;
}

}  // namespace

int DecodePngInRooms(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                     uint8_t* work, int32_t work_room, PngImageInfo* info) {
  PngImageInfo header;
  int result = BeginPngDecode(data, length, rgba_room, &header, info);
  if (result != kPngOk) return result;
  if (work == nullptr || work_room < kPngInflateWorkBytes) return kPngNoRoom;
  if (!HeaderCrcSound(data)) return kPngCorrupt;

  uint32_t misalignment = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(work)) &
                          (kPngWorkAlignBytes - 1);
  if (misalignment != 0) work += kPngWorkAlignBytes - misalignment;
  result = DecodeWithWork(data, length, &header, rgba, work);
  if (result != kPngOk) return result;

  *info = header;
  info->data_bytes = PngDataBytes(data, length);
  return kPngOk;
}
