// The chunk walk both inflate decoders share (png_walk.h).
#include "platform/png/png_walk.h"

#include <cstring>

#include "platform/png/png_chunks.h"
#include "platform/png/png_whole_inflate.h"
#include "platform/progress.h"

namespace {

enum { kMaxChunkLength = 0x7FFFFFFF };
enum { kColourGrey = 0, kColourRgb = 2, kColourPalette = 3, kColourGreyAlpha = 4, kColourRgba = 6 };

// Moves what is at hand to the buffer's front and reads from the source
// until count bytes are at hand or it ends. 1 when they are.
int FillBuffer(PngReader* reader, int32_t count) {
  if (reader->end - reader->start >= count) return 1;
  if (reader->source == nullptr || reader->source_ended) return 0;
  int32_t kept = reader->end - reader->start;
  memmove(reader->buffer, reader->buffer + reader->start, static_cast<size_t>(kept));
  reader->passed += reader->start;
  reader->start = 0;
  reader->end = kept;
  while (reader->end < count) {
    int32_t got = reader->source->read(reader->source->context, reader->buffer + reader->end,
                                       kPngReaderBufferBytes - reader->end);
    if (got <= 0) {
      reader->source_ended = 1;
      return 0;
    }
    reader->end += got;
  }
  return 1;
}

// Takes count bytes at hand, into the current chunk's CRC.
void Take(PngReader* reader, int32_t count) {
  reader->crc = PngCrc32Update(reader->crc, reader->bytes + reader->start,
                               static_cast<uint32_t>(count));
  reader->start += count;
}

// Takes count bytes, as many buffers of them as it needs. 0 when the
// bytes run out first.
int Skip(PngReader* reader, uint32_t count) {
  while (count > 0) {
    int32_t at_hand = reader->end - reader->start;
    if (at_hand == 0) {
      if (!FillBuffer(reader, 1)) return 0;
      at_hand = reader->end - reader->start;
    }
    int32_t step = count < static_cast<uint32_t>(at_hand) ? static_cast<int32_t>(count) : at_hand;
    Take(reader, step);
    count -= static_cast<uint32_t>(step);
  }
  return 1;
}

int IsCritical(const uint8_t* type) { return (type[0] & 0x20) == 0; }

int IsChunkNameValid(const uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    uint8_t c = type[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 0;
  }
  return 1;
}


}  // namespace

void OpenMemoryReader(PngReader* reader, const uint8_t* data, int32_t length) {
  memset(reader, 0, sizeof *reader);
  reader->bytes = data;
  reader->end = length;
}

void OpenSourceReader(PngReader* reader, const PngByteSource* source, uint8_t* buffer) {
  memset(reader, 0, sizeof *reader);
  reader->source = source;
  reader->buffer = buffer;
  reader->bytes = buffer;
}

int32_t BytesAtHand(const PngReader* reader) { return reader->end - reader->start; }

int BeginPngWalk(PngReader* reader, PngImageInfo* info, PngFormat* format) {
  // The signature and the header chunk at hand, or all there is of them.
  FillBuffer(reader, kPngSignatureBytes + kPngHeaderChunkBytes);
  const uint8_t* data = reader->bytes + reader->start;
  int result = BeginPngDecode(data, BytesAtHand(reader), kPngMaxPixelBytes, info, info);
  if (result != kPngOk) return result;
  const uint8_t* chunk = data + kPngSignatureBytes;
  if (PngCrc32Update(0, chunk + 4, 4 + 13) != ReadPngWord(chunk + 8 + 13)) {
    memset(info, 0, sizeof *info);
    return kPngCorrupt;
  }
  const uint8_t* fields = chunk + 8;
  uint8_t* palette = format->palette;
  memset(format, 0, sizeof *format);
  format->palette = palette;
  format->width = info->width;
  format->height = info->height;
  format->depth = fields[8];
  format->colour_type = fields[9];
  format->interlaced = fields[12];
  format->bits = info->bits_per_pixel;
  static const uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};
  for (int i = 0; i < 256; ++i) memcpy(format->palette + i * 4, kOpaqueBlack, 4);
  reader->start += kPngSignatureBytes + kPngHeaderChunkBytes;
  return kPngOk;
}

// Reads the next chunk's length and type; its data comes next.
int ReadChunkHeader(PngReader* reader) {
  if (!FillBuffer(reader, 8)) return kPngTruncated;
  const uint8_t* at = reader->bytes + reader->start;
  uint32_t length = ReadPngWord(at);
  if (length > kMaxChunkLength) return kPngCorrupt;
  if (!IsChunkNameValid(at + 4)) return kPngCorrupt;
  memcpy(reader->chunk_type, at + 4, 4);
  reader->chunk_length = length;
  reader->data_left = length;
  reader->crc = PngCrc32Update(0, at + 4, 4);
  reader->start += 8;
  return kPngOk;
}

int ChunkIs(const PngReader* reader, const char* type) {
  return memcmp(reader->chunk_type, type, 4) == 0;
}

int FinishChunk(PngReader* reader, int* crc_sound) {
  // From memory the chunk is looked at whole before any of it is taken.
  if (reader->source == nullptr &&
      (BytesAtHand(reader) < 4 || reader->data_left > static_cast<uint32_t>(BytesAtHand(reader) - 4)))
    return kPngTruncated;
  if (!Skip(reader, reader->data_left)) return kPngTruncated;
  reader->data_left = 0;
  if (!FillBuffer(reader, 4)) return kPngTruncated;
  *crc_sound = reader->crc == ReadPngWord(reader->bytes + reader->start);
  reader->start += 4;
  return kPngOk;
}

namespace {

// The end of a chunk that the image cannot do without.
int FinishCriticalChunk(PngReader* reader) {
  int crc_sound = 0;
  int result = FinishChunk(reader, &crc_sound);
  if (result != kPngOk) return result;
  return crc_sound ? kPngOk : kPngCorrupt;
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

// One chunk before the image data, read whole. Its data is brought to hand
// when it is short enough to matter (a PLTE or tRNS the image can use).
int TakeChunk(PngReader* reader, PngFormat* format) {
  uint8_t type[4];
  memcpy(type, reader->chunk_type, 4);
  uint32_t length = reader->chunk_length;
  int is_plte = ChunkIs(reader, "PLTE");
  if (ChunkIs(reader, "IHDR") || ChunkIs(reader, "IEND")) return kPngCorrupt;
  if (is_plte && format->has_plte) return kPngCorrupt;
  const uint8_t* bytes = nullptr;
  if (length <= kPngReaderBufferBytes - 4 &&
      FillBuffer(reader, static_cast<int32_t>(length) + 4))
    bytes = reader->bytes + reader->start;
  int crc_sound = 0;
  int result = FinishChunk(reader, &crc_sound);
  if (result != kPngOk) return result;
  if (IsCritical(type) && !crc_sound) return kPngCorrupt;
  if (is_plte) {
    format->has_plte = 1;
    // A PLTE too long to be at hand is too long for any image.
    if (bytes == nullptr) return format->colour_type == kColourPalette ? kPngCorrupt : kPngOk;
    return TakePalette(format, bytes, length);
  }
  if (IsCritical(type)) return kPngCorrupt;  // a critical chunk we do not know
  if (crc_sound && !format->has_trns && memcmp(type, "tRNS", 4) == 0 && bytes != nullptr)
    TakeTransparency(format, bytes, length);
  return kPngOk;
}

// Hands the inflater the next piece of image data, moving on to the next
// IDAT chunk when the current one is used up.
int FeedStream(PngImageStream* stream) {
  PngReader* reader = &stream->reader;
  while (reader->data_left == 0) {
    int result = FinishCriticalChunk(reader);
    if (result == kPngOk) result = ReadChunkHeader(reader);
    if (result != kPngOk) return result;
    if (!ChunkIs(reader, "IDAT")) return kPngCorrupt;  // image data ends early
  }
  uint32_t piece = reader->data_left < uint32_t{kPngIdatPieceBytes} ? reader->data_left
                                                                    : uint32_t{kPngIdatPieceBytes};
  // From memory the piece must be there whole before it is inflated; a
  // source tells that only as it is read (SettleOpenPiece).
  if (reader->source == nullptr && piece > static_cast<uint32_t>(BytesAtHand(reader)))
    return kPngTruncated;
  reader->data_left -= piece;
  stream->piece_left = piece;
  return kPngOk;
}

int RunResult(int run) {
  switch (run) {
    case kInflateNoMemory: return kPngNoRoom;
    case kInflateCut: return kPngTruncated;
    default: return kPngCorrupt;
  }
}

// Inflates exactly count bytes into out: one filtered row.
int InflateRow(PngImageStream* stream, uint8_t* out, uint32_t count) {
  if (stream->ended) {
    // The stream ended with the row before. The system's library takes
    // the next piece of image data before it finds that out, so that data
    // which stops on the way there is truncated, not corrupt.
    if (stream->piece_left == 0) {
      int result = FeedStream(stream);
      if (result != kPngOk) return result;
    }
    return kPngCorrupt;
  }
  uint32_t missing = count;
  while (missing > 0) {
    if (stream->ended) return kPngCorrupt;
    if (stream->piece_left == 0) {
      int result = FeedStream(stream);
      if (result != kPngOk) return result;
    }
    uint32_t made = 0;
    int run = stream->inflater->run(stream->inflater, stream, out, missing, &made);
    out += made;
    missing -= made;
    if (run == kInflateEnded) {
      stream->ended = 1;
    } else if (run != kInflateGoing) {
      return RunResult(run);
    }
  }
  return kPngOk;
}

// What is left of the piece and of its chunk, then the chunk's CRC.
int FinishImageChunk(PngImageStream* stream) {
  if (!Skip(&stream->reader, stream->piece_left)) return kPngTruncated;
  stream->piece_left = 0;
  return FinishCriticalChunk(&stream->reader);
}

// After the last row: reads the stream on, from chunk to chunk, while it
// gives more data, to its end or to damage (which is no error here); then
// the rest of the current IDAT chunk. A stream that gives nothing more at
// once is left there.
int FinishImageStream(PngImageStream* stream, uint8_t* scratch) {
  uint32_t excess = 0;
  while (!stream->ended) {
    if (stream->piece_left == 0) {
      int result = FeedStream(stream);
      if (result != kPngOk) return result;
    }
    uint32_t made = 0;
    int run = stream->inflater->run(stream->inflater, stream, scratch, kPngEndScratchBytes, &made);
    excess += made;
    if (run == kInflateCut) return kPngTruncated;
    if (run == kInflateEnded) stream->ended = 1;
    if (run != kInflateGoing || excess == 0) break;
  }
  return FinishImageChunk(stream);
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

// Adds from[i] to to[i] for count bytes, each byte on its own, four bytes
// at a time: the seven low bits of each byte are added apart from the top
// one, so that no carry crosses into the next byte. from may lie four
// bytes before to (the left pixel of 4-byte pixels), as every word is read
// after the one before it is written.
// The words go through a type that may alias the bytes and lie anywhere,
// as a memcpy of four bytes is a call in the DOS build. A target with a
// faster loop (AddRowWords) takes the whole words first.
typedef uint32_t __attribute__((may_alias, aligned(1))) RowWord;

void AddWords(uint8_t* to, const uint8_t* from, uint32_t count) {
  uint32_t i = AddRowWords(to, from, count) ? count & ~uint32_t{3} : 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t x = *reinterpret_cast<const RowWord*>(to + i);
    uint32_t y = *reinterpret_cast<const RowWord*>(from + i);
    *reinterpret_cast<RowWord*>(to + i) =
        ((x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu)) ^ ((x ^ y) & 0x80808080u);
  }
  for (; i < count; ++i) to[i] = static_cast<uint8_t>(to[i] + from[i]);
}

}  // namespace

// One loop per filter, as this is where the time of large images goes.
int UnfilterPngRow(int filter, uint8_t* row, const uint8_t* previous, uint32_t count,
             uint32_t pixel_bytes) {
  uint32_t lead = pixel_bytes < count ? pixel_bytes : count;
  switch (filter) {
    case 0:
      return 1;
    case 1:
      if (pixel_bytes == 4) {
        AddWords(row + 4, row, count - lead);
        return 1;
      }
      for (uint32_t i = pixel_bytes; i < count; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - pixel_bytes]);
      return 1;
    case 2:
      AddWords(row, previous, count);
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

namespace {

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

// The pixels of a row into RGBA, pixel i at out + i * step: a loop for
// each of the common kinds, where a call per pixel was most of a palette
// or RGB image's time. The rest goes a pixel at a time.
void ConvertRow(const PngFormat* format, const uint8_t* row, int32_t width, uint8_t* out,
                int32_t step) {
  const int depth = format->depth;
  switch (format->colour_type) {
    case kColourPalette: {
      const uint8_t* palette = format->palette;
      if (depth == 8) {
        for (int32_t i = 0; i < width; ++i, out += step)
          *reinterpret_cast<RowWord*>(out) = *reinterpret_cast<const RowWord*>(palette + row[i] * 4);
        return;
      }
      // The samples of a byte from its high bits down.
      const uint32_t mask = (1u << depth) - 1;
      uint32_t byte = 0;
      int left = 0;
      for (int32_t i = 0; i < width; ++i, out += step) {
        if (left == 0) {
          byte = *row++;
          left = 8;
        }
        left -= depth;
        *reinterpret_cast<RowWord*>(out) =
            *reinterpret_cast<const RowWord*>(palette + ((byte >> left) & mask) * 4);
      }
      return;
    }
    case kColourGrey: {
      if (depth == 16) break;
      // No stored sample matches a tRNS value beyond the depth's.
      const uint32_t transparent = format->has_trns ? format->trns[0] : 0xFFFFFFFFu;
      const uint32_t mask = (1u << depth) - 1;
      const uint32_t scale = 255u / mask;
      uint32_t byte = 0;
      int left = 0;
      for (int32_t i = 0; i < width; ++i, out += step) {
        uint32_t value;
        if (depth == 8) {
          value = row[i];
        } else {
          if (left == 0) {
            byte = *row++;
            left = 8;
          }
          left -= depth;
          value = (byte >> left) & mask;
        }
        uint8_t grey = static_cast<uint8_t>(value * scale);
        out[0] = grey;
        out[1] = grey;
        out[2] = grey;
        out[3] = value == transparent ? 0 : 255;
      }
      return;
    }
    case kColourRgb: {
      if (depth == 16) break;
      const int keyed = format->has_trns;
      for (int32_t i = 0; i < width; ++i, row += 3, out += step) {
        out[0] = row[0];
        out[1] = row[1];
        out[2] = row[2];
        out[3] = keyed && row[0] == format->trns[0] && row[1] == format->trns[1] &&
                         row[2] == format->trns[2]
                     ? 0
                     : 255;
      }
      return;
    }
    default:
      break;
  }
  for (int32_t i = 0; i < width; ++i, out += step) ConvertPixel(format, row, i, out);
}

}  // namespace

int ReadChunksBeforeImage(PngReader* reader, PngFormat* format) {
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

uint32_t PieceAtHand(PngImageStream* stream, const uint8_t** at) {
  PngReader* reader = &stream->reader;
  uint32_t piece = stream->piece_left;
  if (static_cast<uint32_t>(BytesAtHand(reader)) < piece &&
      BytesAtHand(reader) < kPngTopUpBytes) {
    int32_t wanted = piece < uint32_t{kPngReaderBufferBytes} ? static_cast<int32_t>(piece)
                                                             : kPngReaderBufferBytes;
    FillBuffer(reader, wanted);
  }
  uint32_t at_hand = static_cast<uint32_t>(BytesAtHand(reader));
  *at = reader->bytes + reader->start;
  return at_hand < piece ? at_hand : piece;
}

void TakeFromPiece(PngImageStream* stream, uint32_t count) {
  Take(&stream->reader, static_cast<int32_t>(count));
  stream->piece_left -= count;
}

const PngPass* PngPasses(const PngFormat* format, int* count) {
  static const PngPass kWholeImage[1] = {{0, 0, 1, 1}};
  static const PngPass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  *count = format->interlaced ? 7 : 1;
  return format->interlaced ? kAdam7 : kWholeImage;
}

int32_t PngPassCount(int32_t size, int start, int step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

uint32_t PngPassRowBytes(const PngFormat* format, int32_t width) {
  return (static_cast<uint32_t>(width) * static_cast<uint32_t>(format->bits) + 7) / 8;
}

int TakeRow(const PngFormat* format, const PngPass& pass, int32_t j, int32_t width,
            uint8_t* row, const uint8_t* previous, const PngRowTarget* target) {
  uint32_t row_bytes = PngPassRowBytes(format, width);
  uint32_t pixel_bytes = (static_cast<uint32_t>(format->bits) + 7) / 8;
  if (!UnfilterPngRow(row[0], row + 1, previous + 1, row_bytes, pixel_bytes)) return kPngCorrupt;
  int32_t y = pass.y0 + j * pass.dy;
  int as_is = format->colour_type == kColourRgba && format->depth == 8;
  if (target->sink != nullptr) {
    const uint8_t* pixels = row + 1;  // already what the sink wants
    if (!as_is) {
      ConvertRow(format, row + 1, width, target->pixels, 4);
      pixels = target->pixels;
    }
    target->sink->row(target->sink->context, y, pass.x0, pass.dx, width, pixels);
    return kPngOk;
  }
  uint8_t* out = target->rgba + (y * format->width + pass.x0) * 4;
  if (as_is && pass.dx == 1) {
    memcpy(out, row + 1, row_bytes);  // already what the caller wants
    return kPngOk;
  }
  ConvertRow(format, row + 1, width, out, pass.dx * 4);
  return kPngOk;
}

namespace {

// Inflates, unfilters and converts the rows of one pass.
int DecodePass(PngImageStream* stream, const PngFormat* format, const PngPass& pass,
               uint8_t* rows[2], const PngRowTarget* target) {
  int32_t width = PngPassCount(format->width, pass.x0, pass.dx);
  int32_t height = PngPassCount(format->height, pass.y0, pass.dy);
  if (width == 0 || height == 0) return kPngOk;
  uint32_t row_bytes = PngPassRowBytes(format, width);
  memset(rows[0], 0, row_bytes + 1);
  for (int32_t j = 0; j < height; ++j) {
    ProgressStep();
    uint8_t* previous = rows[j & 1];
    uint8_t* row = rows[(j + 1) & 1];
    int result = InflateRow(stream, row, row_bytes + 1);
    if (result != kPngOk) return result;
    result = TakeRow(format, pass, j, width, row, previous, target);
    if (result != kPngOk) return result;
  }
  return kPngOk;
}

}  // namespace

int DecodeImageData(PngImageStream* stream, const PngFormat* format, uint8_t* rows[2],
                    const PngRowTarget* target) {
  int count = 0;
  const PngPass* passes = PngPasses(format, &count);
  for (int p = 0; p < count; ++p) {
    int result = DecodePass(stream, format, passes[p], rows, target);
    if (result != kPngOk) return result;
  }
  return FinishImageStream(stream, rows[0]);
}

int SettleOpenPiece(PngImageStream* stream, int result) {
  if (result != kPngCorrupt || stream->piece_left == 0) return result;
  return Skip(&stream->reader, stream->piece_left) ? kPngCorrupt : kPngTruncated;
}

int32_t WalkToPngEnd(PngReader* reader) {
  for (;;) {
    if (!FillBuffer(reader, kPngChunkFrameBytes)) break;
    const uint8_t* at = reader->bytes + reader->start;
    uint32_t length = ReadPngWord(at);
    int is_end = memcmp(at + 4, "IEND", 4) == 0;
    // A length no PNG of int32_t bytes can hold: the rest is read to its end.
    if (length > uint32_t{kMaxChunkLength} - kPngChunkFrameBytes) length = 0xFFFFFFFFu - kPngChunkFrameBytes;
    if (!Skip(reader, length + uint32_t{kPngChunkFrameBytes})) break;
    if (is_end) return reader->passed + reader->start;
  }
  // Every byte read: the rest of the source's, or of memory's.
  return reader->passed + reader->end;
}
