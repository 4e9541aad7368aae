// An inflate of a whole zlib stream in one call, for the Linux build's
// whole-image way (png_whole_inflate.h): the stream and the room for all
// it gives are at hand, so the decoder reads eight bytes at a time, writes
// literals and copies matches in whole words, and stays with careful
// byte-by-byte steps only near the ends of the input and the output.
//
// It is as strict as the row by row inflate the whole way must agree
// with: a code may be incomplete only where that inflate allows it (a
// length or distance code of one 1-bit codeword, an empty distance code,
// an empty code-length code), and a codeword it leaves unused, a length
// symbol of 286 or 287, a distance symbol of 30 or 31, more than 286
// length or 30 distance codes, or a distance before the output's start
// is damage. Distances are not held to the window the stream's header
// names, since all the output is at hand: where that window could matter,
// the caller does not take the whole way (png_inflate.cpp).
#ifndef PLATFORM_PNG_ZLIB_WHOLE_INFLATE_H
#define PLATFORM_PNG_ZLIB_WHOLE_INFLATE_H

#include <cstdint>

// Inflates the zlib stream in[0..in_bytes) into out. True only when the
// stream asks for no preset dictionary, gives exactly out_bytes, ends with
// its checksum within in (bytes after it are left alone) and the checksum
// is sound; false for anything else. Not reentrant: the code tables are
// the module's own.
bool InflateZlibWhole(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes);

// The same where out is a room of room_bytes, at least out_bytes: beyond
// out_bytes the inflate may leave anything in it. With room for a longest
// match and a few words more (kZlibWholeSlackBytes) the whole stream goes
// the fast way, which otherwise leaves the last few hundred bytes of the
// output to the careful one.
constexpr uint32_t kZlibWholeSlackBytes = 320;
bool InflateZlibWholeInRoom(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes,
                            uint32_t room_bytes);

// A stream of 128 KB of output or more is inflated on two threads: a
// worker thread of the module's own, started on the first such stream,
// decodes from a block start it finds about the middle while the calling
// thread decodes up to it (zlib_whole_inflate.cpp says why the result is
// always the one thread's). Off, every stream goes on the calling thread
// alone.
void SetZlibWholeSplitting(bool on);

// Where the worker takes its block to start from: kZlibSplitLook (the
// default) to look for one, kZlibSplitNone for none, else that bit of the
// stream, counted from its first byte, whatever lies there. For tests.
constexpr int64_t kZlibSplitLook = -1;
constexpr int64_t kZlibSplitNone = -2;
void SetZlibWholeSplitAtForTests(int64_t bit);

// Whether the last inflate took the worker's part.
bool ZlibWholeSplitTaken();

#endif
