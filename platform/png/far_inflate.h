// An inflater of zlib streams (the zlib wrapper around deflate blocks)
// for the chunk walk (png_walk.h) whose 32 KB window lies in a FarBlock
// (platform/far_memory.h), reached only by bulk copies, so that the
// program's own data holds no more than the recent output and the code
// tables.
//
// It keeps the last output near, in kFarInflateNearBytes; older output
// goes to the far window in pieces of some kilobytes, and a match is
// copied from there only when its distance reaches past what is near.
//
// It gives what zlib's inflate gives for the same stream handed over in
// the same pieces: the same bytes, and the same end or damage found after
// the same input and output. So it reads on after the room is full until
// it would have to put out a byte (the checksum after the last row is read
// in the same run as that row where its bytes are at hand), and a distance
// may reach as far back as the window the stream's header names plus what
// the current run has put out.
#ifndef PLATFORM_PNG_FAR_INFLATE_H
#define PLATFORM_PNG_FAR_INFLATE_H

#include <cstdint>

#include "platform/far_memory.h"
#include "platform/png/png_walk.h"

enum { kFarInflateWindowBytes = 32768 };
// Half of it is kept at each slide: more than a row of 256 RGBA pixels
// and its filter byte, so that the matches of the row above stay near.
enum { kFarInflateNearBytes = 3072 };

// The root tables' widths while symbols are read (a dynamic block's code
// lengths' code is read through a root of 7 bits).
enum { kFarInflateLiteralRootBits = 9, kFarInflateDistanceRootBits = 8 };

// A root entry, by the next root_bits bits: the code's length in bits 8 to
// 11 and a symbol in bits 0 to 7: as it is where it is below the table's
// plain count (a literal byte, a distance code), or with bit 15 set, less
// the plain count. Bit 15 with 0xFF names no symbol. The fast loop tells a
// literal from all else by bit 15 alone, in a subtraction from the bits'
// count that a high byte above 90h would defeat.
//
// The root entry of the first bits of codes longer than the root has
// length 0: kFarInflateLong, or kFarInflateLongTable with a second table
// for the fast loop, half its place in entries in bits 0 to 7. A table's
// second tables all take the bits after the root's that sub_mask names
// (at their place in the bits held) and lie in the far block after the
// window, in little-endian words, as many as fit their room; their
// entries are as the root's with the whole code's length. Where a code is
// longer than they reach, its entry there names no symbol, which the fast
// loop leaves to the C++ loop as it leaves a root entry of no table.
enum : uint16_t {
  kFarInflateNotPlain = 0x8000,
  kFarInflateLong = 0x8000,
  kFarInflateLongTable = 0x9000
};
enum { kFarInflateLiteralSubEntries = 256, kFarInflateDistanceSubEntries = 128 };
enum {
  kFarInflateLiteralSubAt = kFarInflateWindowBytes,
  kFarInflateDistanceSubAt = kFarInflateLiteralSubAt + 2 * kFarInflateLiteralSubEntries,
  kFarInflateBlockBytes = kFarInflateDistanceSubAt + 2 * kFarInflateDistanceSubEntries
};

struct FarInflateTable {
  uint16_t* root;
  int root_bits;
  uint16_t plain;  // symbols below it are plain
  uint16_t first_long, index_long;  // where codes longer than root_bits begin
  uint16_t count[16];  // codes of each length
  uint16_t* symbols;   // the symbols by code
  uint32_t sub_mask;
};

// What the fast loop (far_inflate_fast.h) reads and gives back: the bits
// and the input as the C++ loop keeps them, the end of the output in near,
// and the bounds of what it may take on without leaving: a symbol begins
// only while the input is at or before last and the output below stop; a
// match ends at or before room_end (as any does that begins below
// match_stop) and reaches no further back than
// reach_from while its source is near, or than reach_far (which may lie
// below near[0]: then the bytes before near[0] are in the far ring, the
// byte just before it at ring_near - 1). Then there are the loop's own
// places to keep a match's length and the state before its length code.
struct FarInflateFast {
  uint32_t hold;
  uint32_t bits;
  const uint8_t* next;
  uint8_t* to;
  const uint8_t* last;
  uint8_t* stop;
  uint8_t* room_end;
  uint8_t* match_stop;
  uint8_t* reach_from;
  uintptr_t reach_far;
  uint32_t ring_near;
  uint32_t saved_hold, saved_bits;
  const uint8_t* saved_next;
  uint32_t length, base;
};

struct FarInflate {
  PngInflater inflater;  // first: the walk's pointer is this one's
  FarBlock window;       // a ring of the output before near[0], then the second tables
  // The bits taken from the input and not yet used, first bit lowest.
  uint32_t hold;
  int bits;
  int mode;
  int last;        // the current block is the stream's last
  int window_bits;  // as the stream's header names it
  uint32_t length;  // of the stored block, the match, or the pending literal
  uint32_t distance;
  int extra;  // bits of the length or distance still to read
  // The output: total so far, of which the last near_fill bytes are near.
  uint32_t total;
  uint32_t near_fill;
  uint32_t run_start;  // total when the current run began
  uint32_t adler;  // of the output handed over
  // Reading a dynamic block's code lengths.
  int literal_codes, distance_codes, length_codes, lengths_read;
  uint8_t lengths[288 + 32];
  FarInflateTable literals;
  FarInflateTable distances;
  FarInflateFast fast;
  uint16_t literal_root[512];
  uint16_t distance_root[256];
  uint16_t literal_symbols[288];
  uint16_t distance_symbols[32];
  uint8_t near[kFarInflateNearBytes];
};

// Readies the inflater for a new stream with its window: false, with
// nothing taken, when no far block of kFarInflateBlockBytes is free.
bool StartFarInflate(FarInflate* inflate);
void EndFarInflate(FarInflate* inflate);

#endif
