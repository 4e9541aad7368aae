// What the inflate PNG decoder (png_inflate.h) takes from its target
// besides the caller's rooms: the CRC-32 of the chunks and, where the
// target has one, an inflate of a whole stream in one call into a room of
// the image's raw size, which the decoder then unfilters in place.
//
//   png_whole_libdeflate.cpp  Linux: libdeflate's CRC-32 and our own
//                             whole-buffer inflate (zlib_whole_inflate.h),
//                             in rooms the decoder keeps from one image to
//                             the next
//   png_whole_none.cpp        DOS: a CRC-32 from a 64-byte table and no
//                             whole inflate; every image goes row by row
//                             through zlib's inflate in the work room
#ifndef PLATFORM_PNG_PNG_WHOLE_INFLATE_H
#define PLATFORM_PNG_PNG_WHOLE_INFLATE_H

#include <cstdint>

// The CRC-32 of the bytes before (0 for none) carried on over count more.
uint32_t PngCrc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count);

// Rooms for raw_bytes of inflated image data and, where gathered_bytes is
// not 0, for the image data gathered from several chunks into one piece.
// True with *raw (and *gathered) set; false where the target has no whole
// inflate or no memory for it. The rooms stay valid until the next call.
bool TakeWholeInflateRooms(uint32_t raw_bytes, uint32_t gathered_bytes, uint8_t** raw,
                           uint8_t** gathered);

// Inflates the zlib stream in[0..in_bytes) into out. True only when the
// stream gives exactly out_bytes, ends within in and its checksum is
// sound; false for anything else (excess data, a short or damaged stream).
bool InflateWholeStream(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes);

// Undoes the Paeth filter of a row of count bytes of 4-byte pixels over the
// row before (both without their filter byte), where the target has a
// faster way than byte by byte: true when it did.
bool UnpaethRgbaRow(uint8_t* row, const uint8_t* previous, uint32_t count);

// Undoes the filters of the leading rows of a whole inflated image of
// 4-byte pixels in place, where the target has a faster way than row by
// row: raw holds rows rows of 1 + row_bytes bytes, each its filter byte
// first, the first row's over a row of zeros. Each row it undid has its
// filter byte set to 0 (none), so that the walk hands it on as it stands;
// it stops at the first row whose filter is none of the five. The number
// of rows undone, 0 where the target has no such way.
uint32_t UnfilterWholeRgbaRows(uint8_t* raw, uint32_t row_bytes, uint32_t rows);

// Adds from[i] to to[i], each byte on its own, for the count / 4 whole
// words of count bytes where the target has a faster way than the walk's:
// true when it did, the last count % 4 bytes left to the caller. from may
// lie four bytes before to (the left pixel of 4-byte pixels): every byte
// is read after the one four before it is written.
bool AddRowWords(uint8_t* to, const uint8_t* from, uint32_t count);

#endif
