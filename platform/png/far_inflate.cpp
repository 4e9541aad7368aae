// The inflater with its window beyond the data segment (far_inflate.h).
//
// The output goes to near[]; once that fills, its older half goes to the
// far window (a ring of kFarInflateWindowBytes) and the newer half moves
// down, so that a distance within near_fill is copied near and only one
// that reaches further is copied out of the far block. Each run hands its
// output over to the walk's row as well, and the Adler-32 is taken there.
//
// The stream is read in states, so that a run can stop at any bit: for
// want of input at the end of a piece, or before a byte it has no room
// for. Where there are input bytes and room enough for any symbol, the
// fast loop decodes whole symbols without those checks.
#include "platform/png/far_inflate.h"

#include <cstring>

#include "platform/png/adler32.h"
#include "platform/png/far_inflate_fast.h"
#include "platform/png/far_inflate_tables.h"

namespace {

enum {
  kAtHead,
  kAtDictionary,
  kAtType,
  kAtStoredLengths,
  kAtStoredCopy,
  kAtTableCounts,
  kAtCodeLengthCodes,
  kAtCodeLengths,
  kAtSymbol,
  kAtLiteral,
  kAtLengthExtra,
  kAtDistance,
  kAtDistanceExtra,
  kAtMatch,
  kAtCheck,
  kAtDone,
  kAtBad
};

enum { kKeepNear = kFarInflateNearBytes / 2 };
enum { kLongestMatch = 258 };
enum { kWindowMask = kFarInflateWindowBytes - 1 };
enum { kNeedMore = -1, kInvalid = -2 };

const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385,
                                    24577};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The symbol the next bits of hold give, its length in *length; kNeedMore
// when bits are too few to tell, kInvalid for a code without symbol.
inline int Peek(const FarInflateTable* table, uint32_t hold, int bits, int* length) {
  uint16_t entry = table->root[hold & ((1u << table->root_bits) - 1)];
  int l = (entry >> 8) & 15;
  if (l != 0) {
    if (l > bits) return kNeedMore;
    *length = l;
    if (entry == kFarInflateNoSymbol) return kInvalid;
    return (entry & 0xFF) + ((entry & kFarInflateNotPlain) != 0 ? table->plain : 0);
  }
  // Longer than the root: bit by bit, from the codes of root_bits + 1 on.
  if (bits <= table->root_bits) return kNeedMore;
  int32_t code = static_cast<int32_t>(ReversedBits(hold, table->root_bits) << 1);
  int32_t first = table->first_long;
  int32_t index = table->index_long;
  for (int len = table->root_bits + 1; len <= 15; ++len) {
    if (len > bits) return kNeedMore;
    code |= static_cast<int32_t>((hold >> (len - 1)) & 1);
    int32_t count = table->count[len];
    if (code - first < count) {
      *length = len;
      return table->symbols[index + code - first];
    }
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  *length = 15;
  return kInvalid;
}

// The input of one run: the piece's bytes at hand.
struct Input {
  PngImageStream* stream;
  const uint8_t* span;
  const uint8_t* next;
  const uint8_t* end;
};

// 1 with more bytes at hand; 0 when the piece is used up, -1 when the
// source ended within it.
int Refill(Input* in) {
  TakeFromPiece(in->stream, static_cast<uint32_t>(in->next - in->span));
  uint32_t count = PieceAtHand(in->stream, &in->span);
  in->next = in->span;
  in->end = in->span + count;
  if (count > 0) return 1;
  return in->stream->piece_left > 0 ? -1 : 0;
}

// The output of one run: where it goes, and how much room is left.
struct Output {
  uint8_t* to;
  uint32_t left;
  uint32_t made;
  uint32_t from;  // near[from..near_fill) is not yet handed over
};

void HandOver(FarInflate* s, Output* out) {
  uint32_t count = s->near_fill - out->from;
  if (count == 0) return;
  memcpy(out->to, s->near + out->from, count);
  s->adler = Adler32Update(s->adler, s->near + out->from, count);
  out->to += count;
  out->made += count;
  out->from = s->near_fill;
}

// Room near for a longest match: the older half goes to the far window.
void Slide(FarInflate* s, Output* out) {
  HandOver(s, out);
  uint32_t flushed = s->near_fill - kKeepNear;
  uint32_t ring = (s->total - s->near_fill) & kWindowMask;
  uint32_t first = kFarInflateWindowBytes - ring;
  if (first > flushed) first = flushed;
  CopyToFar(&s->window, ring, s->near, first);
  if (flushed > first) CopyToFar(&s->window, 0, s->near + first, flushed - first);
  memmove(s->near, s->near + flushed, kKeepNear);
  s->near_fill = kKeepNear;
  out->from = kKeepNear;
}

// How far back a match may reach in this run: the window the header names,
// as far as the output before the run filled it, and the run's own output.
inline uint32_t Reach(const FarInflate* s) {
  uint32_t window = 1u << s->window_bits;
  uint32_t before = s->run_start < window ? s->run_start : window;
  return s->total - s->run_start + before;
}

// Copies count bytes from distance back to the end of near; there is room
// for them, and distance is within the output so far.
void CopyMatch(FarInflate* s, uint32_t distance, uint32_t count) {
  uint8_t* to = s->near + s->near_fill;
  if (distance > s->near_fill) {
    // The part before near[0] from the far ring, in at most two copies.
    uint32_t far = distance - s->near_fill;
    if (far > count) far = count;
    uint32_t ring = (s->total - distance) & kWindowMask;
    uint32_t first = kFarInflateWindowBytes - ring;
    if (first > far) first = far;
    CopyFromFar(to, &s->window, ring, first);
    if (far > first) CopyFromFar(to + first, &s->window, 0, far - first);
    to += far;
    count -= far;
    s->near_fill += far;
    s->total += far;
    if (count == 0) return;
  }
  const uint8_t* from = to - distance;
  s->near_fill += count;
  s->total += count;
  if (count < 8) {
    do {
      *to++ = *from++;
    } while (--count);
  } else if (distance == 1) {
    memset(to, *from, count);
  } else if (distance >= 8) {
    // In pieces of at most the distance, each of which lies wholly before
    // where it goes.
    while (count > 0) {
      uint32_t piece = count < distance ? count : distance;
      memcpy(to, to - distance, piece);
      to += piece;
      count -= piece;
    }
  } else {
    do {
      *to++ = *from++;
    } while (--count);
  }
}

// Whole symbols while the input holds any symbol and there is room: false
// on damage. Ends with the bits of hold below a byte, the rest given back.
// The target's fast loop takes what it can between two of this loop's
// symbols; this loop reads the symbols it leaves.
// The counts and the tables are kept in locals, written back only around
// the calls that use them: a byte stored through near[] could alias any
// field of *s, so fields would be read again after every literal.
bool DecodeFast(FarInflate* s, Input* in, Output* out) {
  uint32_t hold = s->hold;
  int bits = s->bits;
  const uint8_t* next = in->next;
  const uint8_t* const last = in->end - 8;
  const FarInflateTable* const literals = &s->literals;
  const FarInflateTable* const distances = &s->distances;
  uint8_t* const near = s->near;
  uint32_t fill = s->near_fill;
  uint32_t total = s->total;
  uint32_t left = out->left;
  // A distance may reach the run's own output and this much before it.
  const uint32_t window = 1u << s->window_bits;
  const uint32_t run_start = s->run_start;
  const uint32_t reach_before = run_start < window ? run_start : window;
  FarInflateFast* const fast = &s->fast;
  bool sound = true;
  while (next <= last && left > 0) {
    if (fill > kFarInflateNearBytes - kLongestMatch) {
      s->near_fill = fill;
      s->total = total;
      out->left = left;
      Slide(s, out);
      fill = s->near_fill;
    }
    {
      // Near has room for a longest match here, so room_end need not lie
      // beyond its end.
      uint32_t room = left < kFarInflateNearBytes - fill ? left : kFarInflateNearBytes - fill;
      uint32_t stop = fill + left < kFarInflateNearBytes - kLongestMatch + 1
                          ? fill + left
                          : kFarInflateNearBytes - kLongestMatch + 1;
      uint32_t reach = total - run_start + reach_before;
      fast->hold = hold;
      fast->bits = static_cast<uint32_t>(bits);
      fast->next = next;
      // The loop takes a word of input only where two remain before last,
      // so that it never leaves the input beyond last with a symbol for
      // this loop, which would then give its bytes back and be called
      // again at the same place.
      fast->last = last - 2;
      fast->to = near + fill;
      fast->stop = near + stop;
      fast->room_end = near + fill + room;
      fast->match_stop = near + fill + (room > kLongestMatch ? room - (kLongestMatch - 1) : 0);
      fast->reach_from = near + fill - (reach < fill ? reach : fill);
      // As a number: it may lie below near[0], where no pointer may point.
      fast->reach_far = reinterpret_cast<uintptr_t>(near + fill) - reach;
      fast->ring_near = (total - fill) & kWindowMask;
      RunFarInflateFast(s);
      uint32_t made = static_cast<uint32_t>(fast->to - (near + fill));
      fill += made;
      total += made;
      left -= made;
      hold = fast->hold;
      bits = static_cast<int>(fast->bits);
      next = fast->next;
      if (next > last || left == 0) break;
      if (fill > kFarInflateNearBytes - kLongestMatch) continue;
    }
    while (bits <= 24) {
      hold |= static_cast<uint32_t>(*next++) << bits;
      bits += 8;
    }
    int length = 0;
    int symbol = Peek(literals, hold, bits, &length);
    if (symbol < 256) {
      if (symbol < 0) {
        sound = false;
        break;
      }
      hold >>= length;
      bits -= length;
      near[fill++] = static_cast<uint8_t>(symbol);
      total += 1;
      left -= 1;
      continue;
    }
    hold >>= length;
    bits -= length;
    if (symbol == 256) {
      s->mode = kAtType;
      break;
    }
    if (symbol >= 286) {
      sound = false;
      break;
    }
    int extra = kLengthExtra[symbol - 257];
    uint32_t match = kLengthBase[symbol - 257] + (hold & ((1u << extra) - 1));
    hold >>= extra;
    bits -= extra;
    while (bits <= 24) {
      hold |= static_cast<uint32_t>(*next++) << bits;
      bits += 8;
    }
    symbol = Peek(distances, hold, bits, &length);
    if (symbol < 0 || symbol >= 30) {
      sound = false;
      break;
    }
    hold >>= length;
    bits -= length;
    extra = kDistanceExtra[symbol];
    if (bits < extra) {
      while (bits <= 24) {
        hold |= static_cast<uint32_t>(*next++) << bits;
        bits += 8;
      }
    }
    uint32_t distance = kDistanceBase[symbol] + (hold & ((1u << extra) - 1));
    hold >>= extra;
    bits -= extra;
    if (distance > total - run_start + reach_before) {
      sound = false;
      break;
    }
    // A match longer than the room is copied as far as the room goes and
    // left to the states for the next run.
    bool pending = match > left;
    if (pending) {
      s->length = match - left;
      s->distance = distance;
      s->mode = kAtMatch;
      match = left;
    }
    left -= match;
    s->near_fill = fill;
    s->total = total;
    CopyMatch(s, distance, match);
    fill = s->near_fill;
    total = s->total;
    if (pending) break;
  }
  s->near_fill = fill;
  s->total = total;
  out->left = left;
  while (bits >= 8) {
    --next;
    bits -= 8;
  }
  s->hold = hold & ((1u << bits) - 1);
  s->bits = bits;
  in->next = next;
  return sound;
}

int RunFar(PngInflater* self, PngImageStream* stream, uint8_t* to, uint32_t room,
           uint32_t* made) {
  FarInflate* s = reinterpret_cast<FarInflate*>(self);
  Input in = {stream, nullptr, nullptr, nullptr};
  uint32_t count = PieceAtHand(stream, &in.span);
  in.next = in.span;
  in.end = in.span + count;
  Output out = {to, room, 0, s->near_fill};
  s->run_start = s->total;
  int status = kInflateGoing;
  int length = 0;
  int symbol = 0;

// Takes bits into hold until it holds n, or leaves the run for want of
// input.
#define NEED(n)                                                    \
  do {                                                             \
    int wanted = (n);                                              \
    while (s->bits < wanted) {                                     \
      if (in.next == in.end) {                                     \
        int more = Refill(&in);                                    \
        if (more <= 0) {                                           \
          if (more < 0) status = kInflateCut;                      \
          goto leave;                                              \
        }                                                          \
      }                                                            \
      s->hold |= static_cast<uint32_t>(*in.next++) << s->bits;     \
      s->bits += 8;                                                \
    }                                                              \
  } while (0)
#define DROP(n)        \
  do {                 \
    s->hold >>= (n);   \
    s->bits -= (n);    \
  } while (0)
// The next symbol of table into symbol and length, taking input as it needs.
#define DECODE(table)                                                \
  do {                                                               \
    for (;;) {                                                       \
      symbol = Peek(table, s->hold, s->bits, &length);               \
      if (symbol != kNeedMore) break;                                \
      NEED(s->bits + 1);                                             \
    }                                                                \
  } while (0)

  for (;;) {
    switch (s->mode) {
      case kAtHead: {
        NEED(16);
        uint32_t method = s->hold & 0xFF;
        uint32_t flags = (s->hold >> 8) & 0xFF;
        if (((method << 8) | flags) % 31 != 0 || (method & 15) != 8 || (method >> 4) > 7)
          goto bad;
        s->window_bits = static_cast<int>(method >> 4) + 8;
        DROP(16);
        s->mode = (flags & 0x20) != 0 ? kAtDictionary : kAtType;
        break;
      }
      case kAtDictionary:
        // A preset dictionary, which no PNG may ask for: damage, once its
        // identifier is read.
        NEED(32);
        goto bad;
      case kAtType:
        if (s->last) {
          DROP(s->bits & 7);
          s->mode = kAtCheck;
          break;
        }
        NEED(3);
        s->last = s->hold & 1;
        switch ((s->hold >> 1) & 3) {
          case 0:
            DROP(3);
            DROP(s->bits & 7);
            s->mode = kAtStoredLengths;
            break;
          case 1:
            DROP(3);
            BuildFarInflateFixedTables(s);
            s->mode = kAtSymbol;
            break;
          case 2:
            DROP(3);
            s->mode = kAtTableCounts;
            break;
          default:
            goto bad;
        }
        break;
      case kAtStoredLengths:
        NEED(32);
        if ((s->hold & 0xFFFF) != ((~s->hold >> 16) & 0xFFFF)) goto bad;
        s->length = s->hold & 0xFFFF;
        s->hold = 0;
        s->bits = 0;
        s->mode = kAtStoredCopy;
        break;
      case kAtStoredCopy:
        while (s->length > 0) {
          if (out.left == 0) goto leave;
          if (in.next == in.end) {
            int more = Refill(&in);
            if (more <= 0) {
              if (more < 0) status = kInflateCut;
              goto leave;
            }
          }
          if (s->near_fill == kFarInflateNearBytes) Slide(s, &out);
          uint32_t step = s->length;
          uint32_t at_hand = static_cast<uint32_t>(in.end - in.next);
          uint32_t near_room = kFarInflateNearBytes - s->near_fill;
          if (step > at_hand) step = at_hand;
          if (step > out.left) step = out.left;
          if (step > near_room) step = near_room;
          memcpy(s->near + s->near_fill, in.next, step);
          in.next += step;
          s->near_fill += step;
          s->total += step;
          out.left -= step;
          s->length -= step;
        }
        s->mode = kAtType;
        break;
      case kAtTableCounts:
        NEED(14);
        s->literal_codes = static_cast<int>(s->hold & 31) + 257;
        s->distance_codes = static_cast<int>((s->hold >> 5) & 31) + 1;
        s->length_codes = static_cast<int>((s->hold >> 10) & 15) + 4;
        DROP(14);
        if (s->literal_codes > 286 || s->distance_codes > 30) goto bad;
        s->lengths_read = 0;
        s->mode = kAtCodeLengthCodes;
        break;
      case kAtCodeLengthCodes:
        while (s->lengths_read < s->length_codes) {
          NEED(3);
          s->lengths[kCodeLengthOrder[s->lengths_read++]] = static_cast<uint8_t>(s->hold & 7);
          DROP(3);
        }
        for (int i = s->length_codes; i < 19; ++i) s->lengths[kCodeLengthOrder[i]] = 0;
        // The code lengths' code lives in the distances' table until the
        // distances have their own.
        s->distances.root_bits = 7;
        if (!BuildFarInflateTable(&s->distances, s->lengths, 19, kFarInflateCodeLengths,
                                  &s->window))
          goto bad;
        s->lengths_read = 0;
        s->mode = kAtCodeLengths;
        break;
      case kAtCodeLengths: {
        int wanted = s->literal_codes + s->distance_codes;
        while (s->lengths_read < wanted) {
          DECODE(&s->distances);
          if (symbol == kInvalid) symbol = 0;  // the code without codes reads as 0
          if (symbol < 16) {
            DROP(length);
            s->lengths[s->lengths_read++] = static_cast<uint8_t>(symbol);
            continue;
          }
          int extra = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
          NEED(length + extra);
          DROP(length);
          uint8_t value = 0;
          int times;
          if (symbol == 16) {
            if (s->lengths_read == 0) goto bad;
            value = s->lengths[s->lengths_read - 1];
            times = 3 + static_cast<int>(s->hold & 3);
          } else if (symbol == 17) {
            times = 3 + static_cast<int>(s->hold & 7);
          } else {
            times = 11 + static_cast<int>(s->hold & 127);
          }
          DROP(extra);
          if (s->lengths_read + times > wanted) goto bad;
          while (times-- > 0) s->lengths[s->lengths_read++] = value;
        }
        if (s->lengths[256] == 0) goto bad;  // no end of block
        s->literals.root_bits = kFarInflateLiteralRootBits;
        s->distances.root_bits = kFarInflateDistanceRootBits;
        if (!BuildFarInflateTable(&s->literals, s->lengths, s->literal_codes, kFarInflateLiterals,
                                  &s->window) ||
            !BuildFarInflateTable(&s->distances, s->lengths + s->literal_codes,
                                  s->distance_codes, kFarInflateDistances, &s->window))
          goto bad;
        s->mode = kAtSymbol;
        break;
      }
      case kAtSymbol:
        if (in.end - in.next < kPngTopUpBytes) {
          if (Refill(&in) < 0) {
            status = kInflateCut;
            goto leave;
          }
        }
        if (in.end - in.next >= 8 && out.left > 0) {
          if (!DecodeFast(s, &in, &out)) goto bad;
          if (s->mode != kAtSymbol || (in.end - in.next >= 8 && out.left > 0)) break;
        }
        DECODE(&s->literals);
        if (symbol == kInvalid) goto bad;
        DROP(length);
        if (symbol < 256) {
          s->length = static_cast<uint32_t>(symbol);
          s->mode = kAtLiteral;
        } else if (symbol == 256) {
          s->mode = kAtType;
        } else if (symbol >= 286) {
          goto bad;
        } else {
          s->length = kLengthBase[symbol - 257];
          s->extra = kLengthExtra[symbol - 257];
          s->mode = kAtLengthExtra;
        }
        break;
      case kAtLiteral:
        if (out.left == 0) goto leave;
        if (s->near_fill == kFarInflateNearBytes) Slide(s, &out);
        s->near[s->near_fill++] = static_cast<uint8_t>(s->length);
        s->total += 1;
        out.left -= 1;
        s->mode = kAtSymbol;
        break;
      case kAtLengthExtra:
        NEED(s->extra);
        s->length += s->hold & ((1u << s->extra) - 1);
        DROP(s->extra);
        s->mode = kAtDistance;
        break;
      case kAtDistance:
        DECODE(&s->distances);
        if (symbol == kInvalid || symbol >= 30) goto bad;
        DROP(length);
        s->distance = kDistanceBase[symbol];
        s->extra = kDistanceExtra[symbol];
        s->mode = kAtDistanceExtra;
        break;
      case kAtDistanceExtra:
        NEED(s->extra);
        s->distance += s->hold & ((1u << s->extra) - 1);
        DROP(s->extra);
        s->mode = kAtMatch;
        break;
      case kAtMatch:
        if (out.left == 0) goto leave;
        if (s->distance > Reach(s)) goto bad;
        while (s->length > 0 && out.left > 0) {
          if (s->near_fill > kFarInflateNearBytes - kLongestMatch) Slide(s, &out);
          uint32_t step = s->length < out.left ? s->length : out.left;
          CopyMatch(s, s->distance, step);
          s->length -= step;
          out.left -= step;
        }
        if (s->length == 0) s->mode = kAtSymbol;
        break;
      case kAtCheck: {
        NEED(32);
        HandOver(s, &out);
        uint32_t stored = ((s->hold & 0xFF) << 24) | ((s->hold & 0xFF00) << 8) |
                          ((s->hold >> 8) & 0xFF00) | (s->hold >> 24);
        s->hold = 0;
        s->bits = 0;
        if (stored != s->adler) goto bad;
        s->mode = kAtDone;
        break;
      }
      case kAtDone:
        status = kInflateEnded;
        goto leave;
      default:
        goto bad;
    }
  }
#undef NEED
#undef DROP
#undef DECODE

bad:
  s->mode = kAtBad;
  status = kInflateDamaged;
leave:
  HandOver(s, &out);
  TakeFromPiece(stream, static_cast<uint32_t>(in.next - in.span));
  *made = out.made;
  return status;
}

}  // namespace

bool StartFarInflate(FarInflate* inflate) {
  memset(inflate, 0, sizeof *inflate);
  if (!TakeFarBlock(kFarInflateBlockBytes, &inflate->window)) return false;
  inflate->inflater.run = RunFar;
  inflate->mode = kAtHead;
  inflate->adler = 1;
  inflate->literals.root = inflate->literal_root;
  inflate->literals.symbols = inflate->literal_symbols;
  inflate->distances.root = inflate->distance_root;
  inflate->distances.symbols = inflate->distance_symbols;
  return true;
}

void EndFarInflate(FarInflate* inflate) { ReleaseFarBlock(&inflate->window); }
