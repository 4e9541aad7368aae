// The walk over a PNG's chunks that both inflate decoders share: the
// chunks before the image data, the image data in pieces to an inflater,
// the rows of every pass unfiltered and turned into RGBA, and the chunks
// after it.
//
// It reads through a PngReader, which either holds the whole PNG in memory
// (the decoder of whole entries, png_inflate.h) or takes it from a byte
// source a buffer at a time (the row decoder, platform/png_rows.h). Both
// give the same results for the same bytes, as the rules below are the
// same for both; where the byte source cannot tell in advance whether a
// piece of image data is whole, the walk tells it afterwards
// (SettleOpenPiece).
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
//   kPngIdatPieceBytes, each of which must be there whole, and inflated one
//   row at a time; a stream that ends before the last row, or a next
//   chunk that is not IDAT while rows are missing, is kPngCorrupt, except
//   that one which ended with a whole row first takes the next piece of
//   image data, so that data which stops on the way is kPngTruncated;
// - after the last row the stream is read on while it gives more data:
//   damage met there (a wrong checksum) is not an error, but a stream
//   that gives excess data must end within the IDAT chunks; the current
//   IDAT chunk must be there whole with a sound CRC. Chunks after it are
//   not read, but their lengths tell where the PNG ends.
//
// Pixels come out as 8-bit RGBA: 16-bit samples keep their high byte,
// samples below 8 bits are scaled to 0..255, palette entries past the end
// of PLTE are black, and tRNS is matched against the samples as stored
// (before 16-bit samples lose their low byte).
#ifndef PLATFORM_PNG_PNG_WALK_H
#define PLATFORM_PNG_PNG_WALK_H

#include <cstdint>

#include "platform/png_image.h"
#include "platform/png_rows.h"

enum { kPngIdatPieceBytes = 8192 };
// The buffer of a reader over a byte source: room for the header chunk,
// a whole PLTE with its CRC, and pieces of image data.
enum { kPngReaderBufferBytes = 1024 };
enum { kPngEndScratchBytes = 1024 };

struct PngReader {
  const PngByteSource* source;  // null: bytes holds the whole PNG
  uint8_t* buffer;              // with a source: kPngReaderBufferBytes
  const uint8_t* bytes;         // the bytes at hand are bytes[start..end)
  int32_t start;
  int32_t end;
  int32_t passed;  // bytes of the PNG before bytes[0]
  int source_ended;
  // The current chunk.
  uint8_t chunk_type[4];
  uint32_t chunk_length;
  uint32_t data_left;  // bytes of its data not yet taken
  uint32_t crc;        // over what was taken of it, type first
};

// A reader over data[0..length), or over a source through buffer.
void OpenMemoryReader(PngReader* reader, const uint8_t* data, int32_t length);
void OpenSourceReader(PngReader* reader, const PngByteSource* source, uint8_t* buffer);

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
  uint8_t* palette;  // 256 RGBA entries, given by the decoder
  int has_trns;
  uint32_t trns[3];  // the transparent grey or RGB, masked to the depth
};

// Reads the signature and the header chunk: kPngOk with info's size and
// bits and format's fields set (format->palette must be set already; it
// is filled with opaque black), or the result DecodePngImage gives.
int BeginPngWalk(PngReader* reader, PngImageInfo* info, PngFormat* format);

// Reads the chunks up to the first IDAT, whose header is then read.
int ReadChunksBeforeImage(PngReader* reader, PngFormat* format);

// What an inflater's run ends with.
enum InflateRun {
  kInflateGoing = 0,   // the room is full or the piece used up
  kInflateEnded,       // the stream has given its end
  kInflateDamaged,     // the stream is damaged
  kInflateNoMemory,    // the inflater found no memory
  kInflateCut          // the source ended within the piece
};

struct PngImageStream;

// An inflater of one zlib stream. run inflates into out[0..room) from the
// piece of image data at hand (PieceAtHand, TakeFromPiece), as zlib's
// inflate does with Z_NO_FLUSH: it returns when the room is full and it
// would have to put out a byte more, when the piece is used up, or at the
// stream's end or damage; *made is what it put out.
struct PngInflater {
  int (*run)(PngInflater* self, PngImageStream* stream, uint8_t* out, uint32_t room,
             uint32_t* made);
};

struct PngImageStream {
  PngReader reader;
  PngInflater* inflater;
  uint32_t piece_left;  // bytes of the current piece the inflater has not taken
  int ended;            // the stream has given its end
};

// The piece's bytes at hand for the inflater: *at and the count (up to
// piece_left; fewer only where the source holds no more of it, and at
// least kPngTopUpBytes when the piece has that many).
enum { kPngTopUpBytes = 16 };
uint32_t PieceAtHand(PngImageStream* stream, const uint8_t** at);
// The inflater has used count bytes of those.
void TakeFromPiece(PngImageStream* stream, uint32_t count);

// Where rows go: into an RGBA image of the format's width, or to a sink
// through pixels (room for a row of kPngMaxSide RGBA pixels).
struct PngRowTarget {
  uint8_t* rgba;
  const PngRowSink* sink;
  uint8_t* pixels;
};

// Inflates, unfilters and converts every row of the image, then finishes
// the stream and its chunk; rows[0] and rows[1] hold kPngRawRowBytes.
int DecodeImageData(PngImageStream* stream, const PngFormat* format, uint8_t* rows[2],
                    const PngRowTarget* target);

// After a kPngCorrupt from the walk over a source: the piece that was being
// inflated is checked to be there whole, as the decoder of whole entries
// checks it before it inflates; kPngTruncated when it is not.
int SettleOpenPiece(PngImageStream* stream, int result);

// Reads the chunks after the image, by their lengths alone, to the end of
// IEND: the bytes the PNG takes, or all the reader's bytes when they run
// out first.
int32_t WalkToPngEnd(PngReader* reader);

// What the decoder of whole entries takes apart: the chunks one by one,
// and the rows of a whole image inflated in one piece.
int ReadChunkHeader(PngReader* reader);
int ChunkIs(const PngReader* reader, const char* type);
// Takes what is left of the current chunk and its CRC: *crc_sound tells
// whether the CRC matches; kPngTruncated when the bytes run out first.
int FinishChunk(PngReader* reader, int* crc_sound);
// The bytes at hand of a reader over memory.
int32_t BytesAtHand(const PngReader* reader);

// One pass of the image: every pixel at (x0 + i * dx, y0 + j * dy).
struct PngPass {
  int x0, y0, dx, dy;
};
// The passes of the image: *count of them.
const PngPass* PngPasses(const PngFormat* format, int* count);
int32_t PngPassCount(int32_t size, int start, int step);
uint32_t PngPassRowBytes(const PngFormat* format, int32_t width);

// Undoes a row's filter; row and previous hold count bytes (without the
// filter byte), previous all zero for the first row of a pass. 0 for a
// filter the format lacks.
int UnfilterPngRow(int filter, uint8_t* row, const uint8_t* previous, uint32_t count,
                   uint32_t pixel_bytes);

// Unfilters row j of a pass (its filter byte first) over the one before
// (all zero for the first) and hands its pixels to the target.
int TakeRow(const PngFormat* format, const PngPass& pass, int32_t j, int32_t width,
            uint8_t* row, const uint8_t* previous, const PngRowTarget* target);

#endif
