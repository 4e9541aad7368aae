// The whole-stream inflate (zlib_whole_inflate.h). Its time goes on one
// table look-up after another, each waiting on the bits the one before
// left, so the loop keeps that chain short: the bits come from a 64-bit
// buffer refilled by one 8-byte load without a branch, each entry holds
// the bits it takes in its low byte so that one shift drops them, the
// next entry is looked up before the match before it is copied, and a
// short match's length and distance codewords that fit in the table's
// bits together are one entry, one look-up (an image that hardly
// compresses is about a quarter such matches). Matches are copied 8, 16
// or 32 bytes at a time, running over their end into the room still to be
// written, which the fast loop keeps clear of the room's end.
//
// Entries of two or three literals were tried and left out: the literal
// codewords of such images are 8 or 9 bits, and two fitted in 11 bits for
// under 3% of them.
#include "platform/png/zlib_whole_inflate.h"

#include <libdeflate.h>
#include <sched.h>

#include <emmintrin.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// A table entry, 32 bits. The low byte is the bits the entry takes from
// the stream in all, its codeword's and any extra bits after it, so that
// a shift by the entry's low byte drops them; bits 8 to 11 the codeword's
// own bits, after which a value's extra bits follow; bits 12 and 13 the
// entry's kind, bit 15 set for a literal; bits 16 to 31 the literal, a
// value's base (a match's length or distance) or where the second-level
// table an entry links to starts, whose index bits then are in 8 to 11.
constexpr uint32_t kCodeShift = 8;
constexpr uint32_t kKindValue = 0;
constexpr uint32_t kKindLink = 1u << 12;
constexpr uint32_t kKindEnd = 2u << 12;
constexpr uint32_t kKindBad = 3u << 12;
constexpr uint32_t kKindMask = 3u << 12;
constexpr uint32_t kLiteral = 1u << 15;
// A root entry of the length table may hold a whole match: a length of 3
// to 10 (no extra bits) and the distance codeword after it where both
// codewords fit in the root bits. The low byte then counts the distance's
// extra bits too, bits 8 to 11 both codewords; bits 16 to 23 hold where
// the distance's entry is in the distance table's root and 24 to 26 the
// length less 3.
constexpr uint32_t kMatch = 1u << 14;

constexpr uint32_t kMaxCodeBits = 15;
constexpr uint32_t kLengthSymbols = 288;
constexpr uint32_t kDistanceSymbols = 32;
constexpr uint32_t kCodeLengthSymbols = 19;

// 10 index bits for lengths: the table (4 KB) and its second-level tables
// stay in the first-level cache with room for the input and output; on
// the streams measured 10 came out ahead of 9, 11 and 12 (with 9 the
// literals' codewords of 9 bits go through second-level tables).
constexpr uint32_t kLengthRootBits = 10;
constexpr uint32_t kDistanceRootBits = 8;
constexpr uint32_t kCodeLengthRootBits = 7;
// Every codeword longer than the root bits gets at most one second-level
// table, of at most 2^(15 - root) entries.
constexpr uint32_t kLengthTableEntries =
    (1u << kLengthRootBits) + kLengthSymbols * (1u << (kMaxCodeBits - kLengthRootBits));
constexpr uint32_t kDistanceTableEntries =
    (1u << kDistanceRootBits) + kDistanceSymbols * (1u << (kMaxCodeBits - kDistanceRootBits));

// The fast loop's distances from the ends: a turn of it reads one 8-byte
// word at the input it stands at, and writes at most a match of 258 bytes
// and the 31 bytes its last copy runs over.
constexpr ptrdiff_t kFastInputBytes = 16;
constexpr ptrdiff_t kFastOutputBytes = 258 + 32;

// Below this many bytes of output, joining lengths with distances costs
// more than it saves (a 16x16 image's stream is about a kilobyte).
constexpr uint32_t kJoiningOutputBytes = 8192;

uint32_t BadEntry() { return kKindBad; }

uint32_t LiteralEntry(uint32_t bits, uint32_t literal) {
  return bits | (bits << kCodeShift) | kLiteral | (literal << 16);
}

uint32_t ValueEntry(uint32_t bits, uint32_t base, uint32_t extra) {
  return (bits + extra) | (bits << kCodeShift) | kKindValue | (base << 16);
}

uint32_t LengthSymbolEntry(uint32_t symbol, uint32_t bits) {
  if (symbol < 256) return LiteralEntry(bits, symbol);
  if (symbol == 256) return bits | (bits << kCodeShift) | kKindEnd;
  uint32_t code = symbol - 257;
  if (code < 8) return ValueEntry(bits, code + 3, 0);
  if (code < 28) {
    uint32_t extra = code / 4 - 1;
    return ValueEntry(bits, ((4 + (code & 3)) << extra) + 3, extra);
  }
  if (code == 28) return ValueEntry(bits, 258, 0);
  return bits | (bits << kCodeShift) | kKindBad;
}

uint32_t DistanceSymbolEntry(uint32_t symbol, uint32_t bits) {
  if (symbol < 4) return ValueEntry(bits, symbol + 1, 0);
  if (symbol < 30) {
    uint32_t extra = symbol / 2 - 1;
    return ValueEntry(bits, ((2 + (symbol & 1)) << extra) + 1, extra);
  }
  return bits | (bits << kCodeShift) | kKindBad;
}

uint32_t CodeLengthSymbolEntry(uint32_t symbol, uint32_t bits) {
  return ValueEntry(bits, symbol, 0);
}

// The canonical codeword after code, of the given length: one added at
// the codeword's last bit, which is the highest here.
uint32_t NextCode(uint32_t code, uint32_t bits) {
  uint32_t bit = 1u << (bits - 1);
  while (code & bit) bit >>= 1;
  return bit != 0 ? (code & (bit - 1)) | bit : 0;
}

// Builds the decoding table of the canonical code of the given codeword
// lengths: root index bits, second-level tables after the root for longer
// codewords; codes[symbol] is set to the codeword of each symbol of a
// codeword up to the root bits. Indexes are the stream's next bits, the codeword's first bit
// lowest. False for an over-subscribed code, and for an incomplete one
// whose longest codeword is longer than incomplete_bits; the codewords an
// incomplete code leaves unused decode as bad entries.
template <uint32_t (*EntryOf)(uint32_t symbol, uint32_t bits)>
bool BuildTable(const uint8_t* lengths, uint32_t symbols, uint32_t root, uint32_t incomplete_bits,
                uint32_t* table, uint32_t table_entries, uint16_t* codes) {
  uint32_t count[kMaxCodeBits + 1] = {};
  for (uint32_t s = 0; s < symbols; ++s) count[lengths[s]] += 1;
  count[0] = 0;
  int32_t left = 1;
  uint32_t longest = 0;
  for (uint32_t bits = 1; bits <= kMaxCodeBits; ++bits) {
    left = 2 * left - static_cast<int32_t>(count[bits]);
    if (left < 0) return false;
    if (count[bits] != 0) longest = bits;
  }
  if (left > 0 && longest > incomplete_bits) return false;
  // The symbols in canonical order: by codeword length, then by symbol.
  uint32_t start[kMaxCodeBits + 2];
  start[1] = 0;
  for (uint32_t bits = 1; bits <= kMaxCodeBits; ++bits) start[bits + 1] = start[bits] + count[bits];
  uint16_t sorted[kLengthSymbols];
  for (uint32_t s = 0; s < symbols; ++s)
    if (lengths[s] != 0) sorted[start[lengths[s]]++] = static_cast<uint16_t>(s);
  uint32_t used = start[kMaxCodeBits];

  // The root by doubling: the codewords of each length go into a table of
  // that many index bits, one entry each, and the table is copied onto
  // its upper half before the next length, so that a codeword ends up in
  // every entry whose low bits it is. The entries no codeword of an
  // incomplete code reaches stay bad.
  // The codeword, its first bit lowest as the stream has it.
  uint32_t code = 0;
  uint32_t k = 0;
  table[0] = BadEntry();
  uint32_t size = 1;
  for (uint32_t bits = 1; bits <= root; ++bits) {
    memcpy(table + size, table, size * sizeof(uint32_t));
    size *= 2;
    for (uint32_t n = count[bits]; n > 0; --n) {
      codes[sorted[k]] = static_cast<uint16_t>(code);
      table[code] = EntryOf(sorted[k++], bits);
      code = NextCode(code, bits);
    }
  }

  uint32_t root_size = 1u << root;
  uint32_t next_link = root_size;
  uint32_t link_prefix = root_size;  // none yet
  uint32_t link_start = 0;
  uint32_t link_bits = 0;
  for (; k < used; ++k) {
    uint32_t symbol = sorted[k];
    uint32_t bits = lengths[symbol];
    uint32_t prefix = code & (root_size - 1);
    if (prefix != link_prefix) {
      // A new second-level table, just wide enough for the codewords
      // under this prefix, which come one after another in canonical
      // order: grow it until those still to come fill it.
      link_bits = bits - root;
      int32_t room = 1 << link_bits;
      for (uint32_t b = bits;; ++b) {
        room -= static_cast<int32_t>(count[b]);
        if (room <= 0 || b == longest) break;
        room *= 2;
        link_bits += 1;
      }
      if (next_link + (1u << link_bits) > table_entries) return false;
      link_prefix = prefix;
      link_start = next_link;
      next_link += 1u << link_bits;
      table[prefix] = root | kKindLink | (link_bits << kCodeShift) | (link_start << 16);
    }
    uint32_t entry = EntryOf(symbol, bits - root);
    for (uint32_t i = code >> root; i < (1u << link_bits); i += 1u << (bits - root))
      table[link_start + i] = entry;
    count[bits] -= 1;
    code = NextCode(code, bits);
  }
  return true;
}

// Joins the root entries of short lengths with the distance codeword
// after them where it fits in the root bits.
void JoinMatches(uint32_t* length_table, const uint32_t* distance_table,
                 const uint8_t* lengths, uint32_t symbols, const uint16_t* codes) {
  constexpr uint32_t kRootSize = 1u << kLengthRootBits;
  // Lengths 3 to 10, symbols 257 to 264: no extra bits.
  for (uint32_t symbol = 257; symbol <= 264 && symbol < symbols; ++symbol) {
    uint32_t bits = lengths[symbol];
    if (bits == 0 || bits >= kLengthRootBits) continue;
    uint32_t spare = kLengthRootBits - bits;
    uint32_t joined = kMatch | ((symbol - 257) << 24);
    // Every root index of this codeword: the codeword, then what follows.
    for (uint32_t after = 0; after < (1u << spare); ++after) {
      uint32_t at = after & ((1u << kDistanceRootBits) - 1);
      uint32_t distance = distance_table[at];
      uint32_t distance_bits = (distance >> kCodeShift) & 15;
      if ((distance & (kLiteral | kKindMask)) != kKindValue || distance_bits > spare) continue;
      length_table[(codes[symbol] | (after << bits)) & (kRootSize - 1)] =
          joined | (bits + (distance & 0xFF)) | ((bits + distance_bits) << kCodeShift) |
          (at << 16);
    }
  }
}

// A block's tables, and the codewords of its length symbols (and, apart,
// of the other codes', which no one reads).
struct Tables {
  uint16_t codes[kLengthSymbols];
  uint16_t other_codes[kDistanceSymbols];
  uint32_t length[kLengthTableEntries];
  uint32_t distance[kDistanceTableEntries];
  uint32_t code_length[1u << kCodeLengthRootBits];
};

Tables g_dynamic;
Tables g_fixed;
bool g_fixed_built;

bool BuildFixedTables() {
  uint8_t lengths[kLengthSymbols + kDistanceSymbols];
  for (uint32_t s = 0; s < kLengthSymbols; ++s)
    lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  for (uint32_t s = 0; s < kDistanceSymbols; ++s) lengths[kLengthSymbols + s] = 5;
  if (!BuildTable<LengthSymbolEntry>(lengths, kLengthSymbols, kLengthRootBits, 0,
                                     g_fixed.length, kLengthTableEntries, g_fixed.codes) ||
      !BuildTable<DistanceSymbolEntry>(lengths + kLengthSymbols, kDistanceSymbols,
                                       kDistanceRootBits, 0, g_fixed.distance,
                                       kDistanceTableEntries, g_fixed.other_codes))
    return false;
  JoinMatches(g_fixed.length, g_fixed.distance, lengths, kLengthSymbols, g_fixed.codes);
  return true;
}

uint64_t Load64(const uint8_t* at) {
  uint64_t word;
  memcpy(&word, at, 8);
  return word;
}

// The stream's bits, the next one lowest in bits. Bits above count are
// either zero or the input's next bits, so that a refill may OR whole
// words over them. Bytes past the input's end read as zeros and are
// counted in phantom: taking any of their bits is damage.
struct BitReader {
  uint64_t bits;
  uint32_t count;
  uint32_t phantom;
  const uint8_t* next;
  const uint8_t* end;
};

// Byte by byte, near the input's end, to 56 bits or more (never 64, which
// the fast refill could not shift by). False once a bit past the end was
// taken.
bool RefillSlow(BitReader* r) {
  while (r->count < 56) {
    if (r->next < r->end) {
      r->bits |= static_cast<uint64_t>(*r->next++) << r->count;
    } else {
      r->phantom += 1;
    }
    r->count += 8;
  }
  return r->phantom * 8 <= r->count;
}

__attribute__((always_inline)) inline bool Need(BitReader* r, uint32_t bits) {
  return r->count >= bits || RefillSlow(r);
}

__attribute__((always_inline)) inline uint32_t Take(BitReader* r, uint32_t bits) {
  uint32_t value = static_cast<uint32_t>(r->bits & ((uint64_t{1} << bits) - 1));
  r->bits >>= bits;
  r->count -= bits;
  return value;
}

// Drops the bits up to the next byte and gives back the whole bytes the
// buffer holds, so that the input is read on from next. False where that
// would give back bytes past the end that were taken.
bool Realign(BitReader* r) {
  r->count &= ~7u;
  uint32_t held = r->count / 8;
  if (held < r->phantom) return false;
  r->next -= held - r->phantom;
  r->phantom = 0;
  r->bits = 0;
  r->count = 0;
  return true;
}

// The output's start, where it stands, its end, and the end of the room
// it may write over the end up to (the same where there is none).
// Bytes for the whole stream; 16-bit values for the part of it a worker
// decodes from a block start inside the stream (SplitOutput below).
template <typename T>
struct OutputOf {
  T* start;
  T* next;
  T* end;
  T* room_end;
};
using Output = OutputOf<uint8_t>;

// The entry for the stream's next codeword in a table of root index bits,
// following a link to its second-level table; the link's bits are dropped.
// Needs the codeword's bits in the buffer.
__attribute__((always_inline)) inline uint32_t Decode(BitReader* r, const uint32_t* table, uint32_t root) {
  uint32_t entry = table[r->bits & ((1u << root) - 1)];
  if ((entry & (kLiteral | kKindMask)) == kKindLink) {
    r->bits >>= root;
    r->count -= root;
    entry = table[(entry >> 16) + (r->bits & ((1u << ((entry >> kCodeShift) & 15)) - 1))];
  }
  return entry;
}

// A value entry's value: its base and the extra bits after its codeword,
// from the bits as they stood before the entry was taken.
__attribute__((always_inline)) inline uint32_t ValueOf(uint32_t entry, uint64_t bits) {
  uint64_t taken = bits & ~(~uint64_t{0} << (entry & 0xFF));
  return (entry >> 16) + static_cast<uint32_t>(taken >> ((entry >> kCodeShift) & 15));
}

// A match of length bytes from distance back, the fast way: whole words,
// running over the end by up to 31 bytes. Overlapping copies (a distance
// below the word) repeat the pattern the distance makes.
__attribute__((always_inline)) inline void CopyMatchFast(uint8_t* to, uint32_t distance, uint32_t length) {
  const uint8_t* from = to - distance;
  uint8_t* end = to + length;
  if (distance >= 32) {
    do {
      memcpy(to, from, 16);
      memcpy(to + 16, from + 16, 16);
      to += 32;
      from += 32;
    } while (to < end);
  } else if (distance >= 16) {
    do {
      memcpy(to, from, 16);
      to += 16;
      from += 16;
    } while (to < end);
  } else if (distance >= 8) {
    do {
      memcpy(to, from, 8);
      to += 8;
      from += 8;
    } while (to < end);
  } else if (distance == 1 || distance == 2 || distance == 4) {
    // A pattern that divides the word: the word made once, then stored.
    uint64_t pattern = 0;
    memcpy(&pattern, from, distance);
    pattern *= distance == 1   ? 0x0101010101010101u
               : distance == 2 ? 0x0001000100010001u
                               : 0x0000000100000001u;
    do {
      memcpy(to, &pattern, 8);
      memcpy(to + 8, &pattern, 8);
      to += 16;
    } while (to < end);
  } else {
    for (int i = 0; i < 8; ++i) to[i] = from[i];
    // From here on the word a whole number of distances back, at least 8,
    // is already written and is the pattern again.
    uint32_t back = distance * ((8 + distance - 1) / distance);
    to += 8;
    while (to < end) {
      memcpy(to, to - back, 8);
      to += 8;
    }
  }
}

// The same for 16-bit values, of which the longest word copied is 16
// values: shorter distances go one value at a time. Only the worker's
// part of a split stream comes this way.
__attribute__((always_inline)) inline void CopyMatchFast(uint16_t* to, uint32_t distance,
                                                         uint32_t length) {
  const uint16_t* from = to - distance;
  uint16_t* end = to + length;
  if (distance >= 16) {
    do {
      memcpy(to, from, 32);
      to += 16;
      from += 16;
    } while (to < end);
  } else {
    for (uint32_t k = 0; k < length; ++k) to[k] = from[k];
  }
}

// Decodes one block's symbols up to its end code. False for damage or
// output beyond the room.
template <typename T>
__attribute__((always_inline)) inline bool InflateBlockBody(BitReader* r, OutputOf<T>* o,
                                                            const Tables* t) {
  const uint32_t* length_table = t->length;
  const uint32_t* distance_table = t->distance;
  constexpr uint32_t kLengthMask = (1u << kLengthRootBits) - 1;
  constexpr uint32_t kDistanceMask = (1u << kDistanceRootBits) - 1;
  for (;;) {
    // The fast loop: no look at the ends within a turn. The bits and
    // their count in locals; of the count only the low byte is kept
    // right, as entries are taken off it whole.
    uint64_t bits = r->bits;
    uint32_t count = r->count;
    const uint8_t* in = r->next;
    T* out = o->next;
    const uint8_t* in_end = r->end;
    T* room_end = o->room_end;
    // The first entry after a refill: the careful way leaves as few bits
    // as it read, with zeros above them.
    uint32_t entry = 0;
    if (in_end - in >= kFastInputBytes) {
      bits |= Load64(in) << (count & 63);
      in += (63 - (count & 63)) >> 3;
      count |= 56;
      entry = length_table[bits & kLengthMask];
    }
    bool failed = false;
    bool ended = false;
    while (in_end - in >= kFastInputBytes && room_end - out >= kFastOutputBytes) {
      // The entry looked up at the end of the turn before stays right:
      // a refill only fills in bits above those it was taken from.
      bits |= Load64(in) << (count & 63);
      in += (63 - (count & 63)) >> 3;
      count |= 56;
      if (entry & kLiteral) {
        // Up to three literals in a turn, 33 bits of the 56 and more.
        bits >>= entry & 0xFF;
        count -= entry;
        *out++ = static_cast<T>(entry >> 16);
        entry = length_table[bits & kLengthMask];
        if (entry & kLiteral) {
          bits >>= entry & 0xFF;
          count -= entry;
          *out++ = static_cast<T>(entry >> 16);
          entry = length_table[bits & kLengthMask];
          if (entry & kLiteral) {
            bits >>= entry & 0xFF;
            count -= entry;
            *out++ = static_cast<T>(entry >> 16);
            entry = length_table[bits & kLengthMask];
          }
        }
        continue;
      }
      if (entry & kMatch) {
        uint32_t length = ((entry >> 24) & 7) + 3;
        uint64_t taken = bits & ~(~uint64_t{0} << (entry & 0xFF));
        uint32_t distance = (distance_table[(entry >> 16) & 0xFF] >> 16) +
                            static_cast<uint32_t>(taken >> ((entry >> kCodeShift) & 15));
        bits >>= entry & 0xFF;
        count -= entry;
        entry = length_table[bits & kLengthMask];
        if (distance > static_cast<uint32_t>(out - o->start)) {
          failed = true;
          break;
        }
        CopyMatchFast(out, distance, length);
        out += length;
        continue;
      }
      // A length and distance take at most 48 bits.
      if ((entry & kKindMask) == kKindLink) {
        bits >>= kLengthRootBits;
        count -= kLengthRootBits;
        entry = length_table[(entry >> 16) +
                             (bits & ((1u << ((entry >> kCodeShift) & 15)) - 1))];
        if (entry & kLiteral) {
          bits >>= entry & 0xFF;
          count -= entry;
          *out++ = static_cast<T>(entry >> 16);
          entry = length_table[bits & kLengthMask];
          continue;
        }
      }
      if ((entry & kKindMask) != kKindValue) {
        bits >>= entry & 0xFF;
        count -= entry;
        failed = (entry & kKindMask) != kKindEnd;
        ended = !failed;
        break;
      }
      uint32_t length = ValueOf(entry, bits);
      bits >>= entry & 0xFF;
      count -= entry;
      entry = distance_table[bits & kDistanceMask];
      if ((entry & kKindMask) == kKindLink) {
        bits >>= kDistanceRootBits;
        count -= kDistanceRootBits;
        entry = distance_table[(entry >> 16) +
                               (bits & ((1u << ((entry >> kCodeShift) & 15)) - 1))];
      }
      if ((entry & kKindMask) != kKindValue) {
        failed = true;
        break;
      }
      uint32_t distance = ValueOf(entry, bits);
      bits >>= entry & 0xFF;
      count -= entry;
      entry = length_table[bits & kLengthMask];
      if (distance > static_cast<uint32_t>(out - o->start)) {
        failed = true;
        break;
      }
      CopyMatchFast(out, distance, length);
      out += length;
    }
    r->bits = bits;
    r->count = count & 0xFF;
    r->next = in;
    o->next = out;
    // Past the end within the room is more than the stream may give.
    if (failed || out > o->end) return false;
    if (ended) return true;
    // One symbol the careful way.
    if (!Need(r, kMaxCodeBits)) return false;
    entry = Decode(r, length_table, kLengthRootBits);
    if (entry & kLiteral) {
      if (o->next == o->end) return false;
      *o->next++ = static_cast<T>(entry >> 16);
      Take(r, entry & 0xFF);
      continue;
    }
    uint32_t kind = entry & kKindMask;
    if (kind != kKindValue) {
      Take(r, entry & 0xFF);
      return kind == kKindEnd;
    }
    uint32_t length, distance;
    if (entry & kMatch) {
      if (!Need(r, entry & 0xFF)) return false;
      length = ((entry >> 24) & 7) + 3;
      uint64_t taken = r->bits & ~(~uint64_t{0} << (entry & 0xFF));
      distance = (distance_table[(entry >> 16) & 0xFF] >> 16) +
                 static_cast<uint32_t>(taken >> ((entry >> kCodeShift) & 15));
      Take(r, entry & 0xFF);
    } else {
      if (!Need(r, 20 + kMaxCodeBits)) return false;
      length = ValueOf(entry, r->bits);
      Take(r, entry & 0xFF);
      entry = Decode(r, distance_table, kDistanceRootBits);
      if ((entry & kKindMask) != kKindValue) return false;
      if (!Need(r, entry & 0xFF)) return false;
      distance = ValueOf(entry, r->bits);
      Take(r, entry & 0xFF);
    }
    if (distance > static_cast<uint32_t>(o->next - o->start) ||
        length > static_cast<uint32_t>(o->end - o->next))
      return false;
    const T* from = o->next - distance;
    for (uint32_t k = 0; k < length; ++k) o->next[k] = from[k];
    o->next += length;
  }
}

// The block loop twice: as the baseline processor has it, and with BMI2's
// shifts by a register, which take the count from any register and leave
// the flags alone (the noise stream a few per cent faster). The processor
// is asked once.
template <typename T>
bool InflateBlockPlain(BitReader* r, OutputOf<T>* o, const Tables* t) {
  return InflateBlockBody(r, o, t);
}

template <typename T>
__attribute__((target("bmi,bmi2"))) bool InflateBlockBmi2(BitReader* r, OutputOf<T>* o,
                                                          const Tables* t) {
  return InflateBlockBody(r, o, t);
}

template <typename T>
bool InflateBlock(BitReader* r, OutputOf<T>* o, const Tables* t) {
  static const bool kBmi2 = __builtin_cpu_supports("bmi2");
  return kBmi2 ? InflateBlockBmi2(r, o, t) : InflateBlockPlain(r, o, t);
}

// An empty stored block may meet an output of no bytes, whose room may be
// no pointer at all.
void CopyStored(uint8_t* to, const uint8_t* from, uint32_t length) {
  if (length != 0) memcpy(to, from, length);
}

void CopyStored(uint16_t* to, const uint8_t* from, uint32_t length) {
  for (uint32_t k = 0; k < length; ++k) to[k] = from[k];
}

template <typename T>
bool InflateStored(BitReader* r, OutputOf<T>* o) {
  if (!Realign(r)) return false;
  if (r->end - r->next < 4) return false;
  uint32_t length = r->next[0] | (r->next[1] << 8);
  uint32_t check = r->next[2] | (r->next[3] << 8);
  r->next += 4;
  if ((length ^ 0xFFFF) != check) return false;
  if (static_cast<uint32_t>(r->end - r->next) < length ||
      static_cast<uint32_t>(o->end - o->next) < length)
    return false;
  CopyStored(o->next, r->next, length);
  o->next += length;
  r->next += length;
  return true;
}

// Reads a dynamic block's code lengths and builds its tables. Where
// zlib_like is given, it tells whether the block's header is as zlib
// writes it: the last code-length code and the last length and distance
// code each of a nonzero length (zlib leaves out the zeros at the end),
// and every code-length symbol with a codeword used.
bool ReadDynamicTables(BitReader* r, Tables* t, bool join, bool* zlib_like = nullptr) {
  static const uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
  if (!Need(r, 14)) return false;
  uint32_t length_codes = Take(r, 5) + 257;
  uint32_t distance_codes = Take(r, 5) + 1;
  uint32_t code_length_codes = Take(r, 4) + 4;
  if (length_codes > 286 || distance_codes > 30) return false;
  uint8_t code_lengths[kCodeLengthSymbols] = {};
  for (uint32_t k = 0; k < code_length_codes; ++k) {
    if (!Need(r, 3)) return false;
    code_lengths[kCodeLengthOrder[k]] = static_cast<uint8_t>(Take(r, 3));
  }
  if (!BuildTable<CodeLengthSymbolEntry>(code_lengths, kCodeLengthSymbols, kCodeLengthRootBits,
                                         0, t->code_length, 1u << kCodeLengthRootBits,
                                         t->other_codes))
    return false;
  uint8_t lengths[kLengthSymbols + kDistanceSymbols];
  uint32_t total = length_codes + distance_codes;
  uint32_t k = 0;
  uint32_t used = 0;
  while (k < total) {
    if (!Need(r, 7 + 7)) return false;
    uint32_t entry = t->code_length[r->bits & ((1u << kCodeLengthRootBits) - 1)];
    if ((entry & kKindMask) != kKindValue) return false;
    Take(r, entry & 0xFF);
    uint32_t symbol = entry >> 16;
    used |= 1u << symbol;
    if (symbol < 16) {
      lengths[k++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    uint32_t repeat;
    if (symbol == 16) {
      if (k == 0) return false;
      value = lengths[k - 1];
      repeat = 3 + Take(r, 2);
    } else if (symbol == 17) {
      repeat = 3 + Take(r, 3);
    } else {
      repeat = 11 + Take(r, 7);
    }
    if (repeat > total - k) return false;
    memset(lengths + k, value, repeat);
    k += repeat;
  }
  if (lengths[256] == 0) return false;
  if (!BuildTable<LengthSymbolEntry>(lengths, length_codes, kLengthRootBits, 1, t->length,
                                     kLengthTableEntries, t->codes) ||
      !BuildTable<DistanceSymbolEntry>(lengths + length_codes, distance_codes, kDistanceRootBits,
                                       1, t->distance, kDistanceTableEntries, t->other_codes))
    return false;
  if (join) JoinMatches(t->length, t->distance, lengths, length_codes, t->codes);
  if (zlib_like != nullptr) {
    uint32_t coded = 0;
    for (uint32_t s = 0; s < kCodeLengthSymbols; ++s)
      if (code_lengths[s] != 0) coded |= 1u << s;
    *zlib_like = code_lengths[kCodeLengthOrder[code_length_codes - 1]] != 0 &&
                 lengths[length_codes - 1] != 0 && lengths[total - 1] != 0 && coded == used;
  }
  return true;
}

// Where a run of blocks stopped: after the stream's last block, before a
// block the caller asked to stop at, or at damage.
enum class BlocksEnd { kLast, kStopped, kDamage };

// The reader's position in the stream, in bits from in.
uint64_t BitAt(const BitReader* r, const uint8_t* in) {
  return (static_cast<uint64_t>(r->next - in) + r->phantom) * 8 - r->count;
}

// The blocks from where the reader stands to the last, where stop(r) is
// asked before each block's header.
template <typename T, typename Stop>
BlocksEnd InflateBlocks(BitReader* r, OutputOf<T>* o, Tables* dynamic, bool join, Stop stop) {
  bool last = false;
  while (!last) {
    if (stop(r)) return BlocksEnd::kStopped;
    if (!Need(r, 3)) return BlocksEnd::kDamage;
    last = Take(r, 1) != 0;
    uint32_t type = Take(r, 2);
    bool ok;
    if (type == 0) {
      ok = InflateStored(r, o);
    } else if (type == 1) {
      ok = InflateBlock(r, o, &g_fixed);
    } else if (type == 2) {
      ok = ReadDynamicTables(r, dynamic, join) && InflateBlock(r, o, dynamic);
    } else {
      ok = false;
    }
    if (!ok) return BlocksEnd::kDamage;
  }
  return BlocksEnd::kLast;
}

// A big stream on two threads. A worker thread looks from about the
// middle of the stream for a bit position P where a dynamic block looks
// to start and decodes from there to the stream's end into 16-bit values
// of its own: a value below 256 is a byte, one of 256 + d - 1 stands for
// the byte d back from P, which only the main thread's output can tell.
// Those come from a window of such values before the worker's output,
// so that the worker's loop is the main loop over 16-bit values.
//
// The main thread decodes from the start as it would alone, and stops
// only where a block of its own ends exactly at P. Decoding is a function
// of the bit position at a block's start and the output before it: the
// worker read the same bits from P under the same rules as the main
// thread would have gone on with, and its values name the same bytes the
// main thread's copies would have read, so putting each value's byte in
// at L (the main thread's length at P) gives what the main thread would
// have written. A value reaching further back than L, a worker that did
// not end with the last block and the checksum's room, or a length other
// than the stream's leave the main thread to go on from P as it would
// have without the worker, so that every verdict and every byte is the
// single thread's. The worker may give up on anything it likes (a header
// unlike zlib's, a cancel) for the same reason: only its whole success
// at a block end of the main thread's is ever used.
//
// A stream that compresses well (a drawn 256x256 icon's is 17 KB) takes
// a tenth of the time of one that hardly does, and has too few blocks for
// a second thread to find one in time.
constexpr uint32_t kSplitOutputBytes = 128 * 1024;
constexpr uint32_t kSplitInputBytes = 32 * 1024;
constexpr uint32_t kWindowValues = 32768;
// Where the worker starts to look, in hundredths of the stream. Its look
// is part of its share, and how long it takes follows where the stream's
// blocks happen to start; the middle is kept for want of a rule.
constexpr uint32_t kSplitStartPercent = 50;

struct SplitWorker {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<uint32_t> posted{0};
  std::atomic<bool> done{true};
  std::atomic<bool> cancel{false};
  std::atomic<int64_t> candidate{-1};
  // The job, set by the main thread before it is posted.
  const uint8_t* in = nullptr;
  uint32_t in_bytes = 0;
  uint32_t out_bytes = 0;
  bool join = false;
  uint64_t look_from = 0;
  int64_t forced = kZlibSplitLook;
  // The worker's answer, read after done.
  bool ok = false;
  uint64_t at = 0;
  uint32_t produced = 0;
  const uint8_t* trailer = nullptr;
  uint16_t* values = nullptr;
  uint32_t values_size = 0;
  Tables tables;
};

SplitWorker* g_worker;

// Both threads wait for each other by spinning, which pays only where each
// has a processor of its own: a process held to one takes one thread,
// unless a test names the block start.
bool TwoProcessors() {
  static const bool two = [] {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= 2;
  }();
  return two;
}
bool g_splitting = true;
int64_t g_split_at = kZlibSplitLook;
bool g_split_taken;

// Whether a dynamic block's header may start at bit p: not the last
// block, the counts in range and a complete code-length code, which the
// reader demands. What it passes is read in full by the decode after.
bool LooksLikeDynamicBlock(const uint8_t* in, uint32_t in_bytes, uint64_t p) {
  uint64_t byte = p / 8;
  if (byte + 16 > in_bytes) return false;
  unsigned __int128 word;
  memcpy(&word, in + byte, 16);
  word >>= p % 8;
  uint64_t low = static_cast<uint64_t>(word);
  if ((low & 7) != 4) return false;
  if (((low >> 3) & 31) > 29 || ((low >> 8) & 31) > 29) return false;
  uint32_t codes = static_cast<uint32_t>((low >> 13) & 15) + 4;
  word >>= 17;
  uint32_t kraft = 0;
  for (uint32_t k = 0; k < codes; ++k) {
    uint32_t bits = static_cast<uint32_t>(word) & 7;
    word >>= 3;
    if (bits != 0) kraft += 128u >> bits;
  }
  return kraft == 128;
}

// The worker's decode from bit p to the stream's end; looked marks a p
// the worker found itself, whose header it reads the stricter way.
bool DecodeFrom(SplitWorker* w, uint64_t p, bool looked) {
  auto cancelled = [w](const BitReader*) { return w->cancel.load(std::memory_order_relaxed); };
  BitReader r = {0, 0, 0, w->in + p / 8, w->in + w->in_bytes};
  if (!Need(&r, 8)) return false;
  Take(&r, static_cast<uint32_t>(p % 8));
  uint16_t* first = w->values + kWindowValues;
  OutputOf<uint16_t> o = {w->values, first, first + w->out_bytes, w->values + w->values_size};
  if (looked) {
    // A false start decodes garbage for a whole block before it fails,
    // so only a header as zlib writes it is taken: a stream of another
    // writer goes on one thread.
    bool zlib_like = false;
    Take(&r, 3);
    if (!ReadDynamicTables(&r, &w->tables, w->join, &zlib_like) || !zlib_like) return false;
    w->candidate.store(static_cast<int64_t>(p), std::memory_order_release);
    if (!InflateBlock(&r, &o, &w->tables)) return false;
  } else {
    w->candidate.store(static_cast<int64_t>(p), std::memory_order_release);
  }
  if (InflateBlocks(&r, &o, &w->tables, w->join, cancelled) != BlocksEnd::kLast ||
      !Realign(&r) || r.end - r.next < 4)
    return false;
  w->ok = true;
  w->at = p;
  w->produced = static_cast<uint32_t>(o.next - first);
  w->trailer = r.next;
  return true;
}

// The positions of 64 bits from q on where a block that is not the last
// and is dynamic may start, with counts of length and distance codes
// below 30, one bit each: the main thread decodes about four bits a
// nanosecond, so the look must be faster still to be of use, and looks at
// 64 positions at once before the few left one by one.
uint64_t DynamicHeaderBits(const uint8_t* in, uint64_t q) {
  unsigned __int128 word;
  memcpy(&word, in + q / 8, 16);
  uint64_t x[13];
  for (int k = 0; k < 13; ++k) x[k] = static_cast<uint64_t>(word >> k);
  return ~x[0] & ~x[1] & x[2] & ~(x[4] & x[5] & x[6] & x[7]) & ~(x[9] & x[10] & x[11] & x[12]);
}

void RunSplitJob(SplitWorker* w) {
  w->ok = false;
  uint64_t end_bit = uint64_t{w->in_bytes} * 8;
  if (w->forced == kZlibSplitNone) return;
  if (w->forced >= 0) {
    if (static_cast<uint64_t>(w->forced) < end_bit)
      DecodeFrom(w, static_cast<uint64_t>(w->forced), false);
    return;
  }
  // Whole words of the input, with room for the look one by one after.
  for (uint64_t q = w->look_from & ~uint64_t{63}; q / 8 + 32 <= w->in_bytes; q += 64) {
    if (w->cancel.load(std::memory_order_relaxed)) return;
    uint64_t maybe = DynamicHeaderBits(w->in, q);
    while (maybe != 0) {
      uint64_t p = q + static_cast<uint64_t>(__builtin_ctzll(maybe));
      maybe &= maybe - 1;
      if (LooksLikeDynamicBlock(w->in, w->in_bytes, p) && DecodeFrom(w, p, true)) return;
    }
  }
}

// Parked between streams: it spins a while first, since a caller with
// many images sends the next soon and a wake-up from the kernel takes
// longer than the inflate saves.
void SplitWorkerLoop(SplitWorker* w) {
  uint32_t seen = 0;
  for (;;) {
    uint32_t spins = 0;
    while (w->posted.load(std::memory_order_acquire) == seen && spins < 20000) {
      _mm_pause();
      spins += 1;
    }
    if (w->posted.load(std::memory_order_acquire) == seen) {
      std::unique_lock<std::mutex> lock(w->mutex);
      w->wake.wait(lock, [w, seen] { return w->posted.load(std::memory_order_acquire) != seen; });
    }
    seen = w->posted.load(std::memory_order_acquire);
    RunSplitJob(w);
    w->done.store(true, std::memory_order_release);
  }
}

void WaitSplit(SplitWorker* w) {
  while (!w->done.load(std::memory_order_acquire)) _mm_pause();
}

// Hands the stream to the worker, started on the first big stream. False
// where there is no memory for its values.
bool PostSplit(const uint8_t* in, uint32_t in_bytes, uint32_t out_bytes, bool join) {
  if (g_worker == nullptr) {
    g_worker = new SplitWorker;
    g_worker->thread = std::thread(SplitWorkerLoop, g_worker);
    g_worker->thread.detach();
  }
  SplitWorker* w = g_worker;
  uint32_t size = kWindowValues + out_bytes + kZlibWholeSlackBytes;
  if (w->values_size < size) {
    void* grown = realloc(w->values, size * sizeof(uint16_t));
    if (grown == nullptr) return false;
    w->values = static_cast<uint16_t*>(grown);
    w->values_size = size;
    for (uint32_t j = 0; j < kWindowValues; ++j)
      w->values[j] = static_cast<uint16_t>(255 + kWindowValues - j);
  }
  w->in = in;
  w->in_bytes = in_bytes;
  w->out_bytes = out_bytes;
  w->join = join;
  w->look_from = uint64_t{in_bytes} * 8 * kSplitStartPercent / 100;
  w->forced = g_split_at;
  w->cancel.store(false, std::memory_order_relaxed);
  w->candidate.store(-1, std::memory_order_relaxed);
  w->done.store(false, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(w->mutex);
    w->posted.fetch_add(1, std::memory_order_release);
  }
  w->wake.notify_one();
  return true;
}

// The worker's values as bytes at out + at: sixteen at a time where none
// stands for a byte before the worker's part.
bool PlaceSplit(const uint16_t* values, uint32_t count, uint8_t* out, uint32_t at) {
  uint8_t* to = out + at;
  uint32_t i = 0;
  while (i < count) {
    if (i + 16 <= count) {
      __m128i a, b;
      memcpy(&a, values + i, 16);
      memcpy(&b, values + i + 8, 16);
      __m128i high = _mm_srli_epi16(_mm_or_si128(a, b), 8);
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
        __m128i bytes = _mm_packus_epi16(a, b);
        memcpy(to + i, &bytes, 16);
        i += 16;
        continue;
      }
    }
    uint32_t stop = i + 16 <= count ? i + 16 : count;
    for (; i < stop; ++i) {
      uint32_t value = values[i];
      if (value < 256) {
        to[i] = static_cast<uint8_t>(value);
        continue;
      }
      uint32_t back = value - 255;
      if (back > at) return false;
      to[i] = out[at - back];
    }
  }
  return true;
}

}  // namespace

void SetZlibWholeSplitting(bool on) { g_splitting = on; }

void SetZlibWholeSplitAtForTests(int64_t bit) { g_split_at = bit; }

bool ZlibWholeSplitTaken() { return g_split_taken; }

bool InflateZlibWhole(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes) {
  return InflateZlibWholeInRoom(in, in_bytes, out, out_bytes, out_bytes);
}

bool InflateZlibWholeInRoom(const uint8_t* in, uint32_t in_bytes, uint8_t* out, uint32_t out_bytes,
                            uint32_t room_bytes) {
  g_split_taken = false;
  if (in_bytes < 2) return false;
  uint32_t header = (uint32_t{in[0]} << 8) | in[1];
  if ((in[0] & 0x0F) != 8 || (in[0] >> 4) > 7 || header % 31 != 0 || (in[1] & 0x20) != 0)
    return false;
  if (!g_fixed_built) {
    if (!BuildFixedTables()) return false;
    g_fixed_built = true;
  }
  BitReader r = {0, 0, 0, in + 2, in + in_bytes};
  Output o = {out, out, out + out_bytes, out + room_bytes};
  bool join = out_bytes >= kJoiningOutputBytes;
  bool split = g_splitting && out_bytes >= kSplitOutputBytes && in_bytes >= kSplitInputBytes &&
               (TwoProcessors() || g_split_at != kZlibSplitLook) &&
               PostSplit(in, in_bytes, out_bytes, join);
  auto never = [](const BitReader*) { return false; };
  BlocksEnd end;
  if (split) {
    SplitWorker* w = g_worker;
    auto at_candidate = [w, in](const BitReader* at) {
      return static_cast<int64_t>(BitAt(at, in)) ==
             w->candidate.load(std::memory_order_acquire);
    };
    end = InflateBlocks(&r, &o, &g_dynamic, join, at_candidate);
    if (end == BlocksEnd::kStopped) {
      WaitSplit(w);
      uint32_t length = static_cast<uint32_t>(o.next - out);
      if (w->ok && w->at == BitAt(&r, in) && w->produced == out_bytes - length &&
          PlaceSplit(w->values + kWindowValues, w->produced, out, length)) {
        r = {0, 0, 0, w->trailer, in + in_bytes};
        o.next = o.end;
        end = BlocksEnd::kLast;
        g_split_taken = true;
      } else {
        end = InflateBlocks(&r, &o, &g_dynamic, join, never);
      }
    } else {
      w->cancel.store(true, std::memory_order_relaxed);
      WaitSplit(w);
    }
  } else {
    end = InflateBlocks(&r, &o, &g_dynamic, join, never);
  }
  if (end != BlocksEnd::kLast) return false;
  if (!Realign(&r) || r.end - r.next < 4 || o.next != o.end) return false;
  uint32_t sum = (uint32_t{r.next[0]} << 24) | (uint32_t{r.next[1]} << 16) |
                 (uint32_t{r.next[2]} << 8) | r.next[3];
  return libdeflate_adler32(1, out, out_bytes) == sum;
}
