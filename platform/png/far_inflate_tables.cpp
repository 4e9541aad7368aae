// The inflater's Huffman tables (far_inflate_tables.h), built once a
// block, so kept small rather than fast.
#include "platform/png/far_inflate_tables.h"

#include <cstring>

uint32_t ReversedBits(uint32_t code, int bits) {
  uint32_t reversed = 0;
  for (int i = 0; i < bits; ++i) {
    reversed = (reversed << 1) | (code & 1);
    code >>= 1;
  }
  return reversed;
}

namespace {

inline uint16_t Entry(const FarInflateTable* table, uint32_t symbol, int length) {
  return static_cast<uint16_t>(symbol < table->plain
                                   ? length << 8 | symbol
                                   : kFarInflateNotPlain | length << 8 | (symbol - table->plain));
}

// An entry of a second table, as the far block holds it.
void PutEntry(uint8_t* part, uint32_t e, uint16_t entry) {
  part[2 * e] = static_cast<uint8_t>(entry);
  part[2 * e + 1] = static_cast<uint8_t>(entry >> 8);
}

// The second tables of the codes longer than the root (far_inflate.h).
// Their root bits are the last of the root, from the first long code's
// on, each with its codes in a row, shortest first. The width is the most
// that lets every one of them have a table, up to the longest code; where
// even 1 bit does not, the first ones have one (their codes are the
// shortest, the most frequent). Each code fills its places in its table.
void BuildSecondTables(FarInflateTable* table, const FarBlock* window, int longest,
                       uint32_t sub_at, uint32_t room) {
  const int root_bits = table->root_bits;
  const uint32_t first_prefix = table->first_long >> 1;
  const uint32_t prefixes = (1u << root_bits) - first_prefix;
  int width = longest - root_bits;
  while (width > 1 && (prefixes << width) > room) --width;
  const uint32_t size = 1u << width;
  const uint32_t tables = prefixes * size <= room ? prefixes : room / size;
  table->sub_mask = (size - 1) << root_bits;
  uint8_t part[2 << (15 - kFarInflateDistanceRootBits)];
  // The next code, first bit highest, its length and place among the
  // symbols, and how many of its length are still to come.
  uint32_t code = table->first_long;
  int length = root_bits + 1;
  uint32_t index = table->index_long;
  uint32_t left = table->count[length];
  for (uint32_t t = 0; t < tables; ++t) {
    for (;;) {
      while (left == 0 && length < 15) {
        code <<= 1;
        left = table->count[++length];
      }
      int below = length - root_bits;
      if (left == 0 || code >> below != first_prefix + t) break;
      // The code is complete, so each place is either a code's that fits
      // or the first bits of longer ones, which name no symbol here.
      if (below <= width) {
        uint16_t entry = Entry(table, table->symbols[index], length);
        for (uint32_t e = ReversedBits(code, below); e < size; e += 1u << below)
          PutEntry(part, e, entry);
      } else {
        PutEntry(part, ReversedBits(code >> (below - width), width), kFarInflateNoSymbol);
      }
      ++code;
      ++index;
      --left;
    }
    CopyToFar(window, sub_at + 2 * t * size, part, 2 * size);
    table->root[ReversedBits(first_prefix + t, root_bits)] =
        static_cast<uint16_t>(kFarInflateLongTable | t * size / 2);
  }
  for (uint32_t t = tables; t < prefixes; ++t)
    table->root[ReversedBits(first_prefix + t, root_bits)] = kFarInflateLong;
}

}  // namespace

// The canonical code of lengths[0..n): false for a set of lengths that is
// over-subscribed, or incomplete where that is damage: always for the code
// lengths' code, and for the others unless its one length is 1 bit. A set
// without any code is no damage; each of its codes reads as a bit that
// names no symbol.
bool BuildFarInflateTable(FarInflateTable* table, const uint8_t* lengths, int n, int kind,
                          const FarBlock* window) {
  table->plain = kind == kFarInflateLiterals ? 256 : kind == kFarInflateDistances ? 30 : 19;
  memset(table->count, 0, sizeof table->count);
  for (int i = 0; i < n; ++i) table->count[lengths[i]] += 1;
  table->count[0] = 0;
  int longest = 15;
  while (longest > 0 && table->count[longest] == 0) --longest;
  uint32_t root_size = 1u << table->root_bits;
  int32_t left = 1;
  for (int l = 1; l <= 15; ++l) {
    left = (left << 1) - table->count[l];
    if (left < 0) return false;
  }
  // A complete code fills every root entry below, by a code or as the
  // first bits of longer ones; where it is not, what it leaves names no
  // symbol.
  if (left > 0) {
    for (uint32_t e = 0; e < root_size; ++e) table->root[e] = kFarInflateNoSymbol;
    if (longest == 0) return true;
    if (kind == kFarInflateCodeLengths || longest != 1) return false;
  }

  uint16_t offsets[16];
  offsets[1] = 0;
  for (int l = 1; l < 15; ++l) offsets[l + 1] = static_cast<uint16_t>(offsets[l] + table->count[l]);
  for (int i = 0; i < n; ++i)
    if (lengths[i] != 0) table->symbols[offsets[lengths[i]]++] = static_cast<uint16_t>(i);

  uint32_t code = 0;
  uint32_t first = 0;
  uint32_t index = 0;
  for (int l = 1; l <= table->root_bits; ++l) {
    for (uint32_t k = 0; k < table->count[l]; ++k) {
      uint16_t entry = Entry(table, table->symbols[index + k], l);
      for (uint32_t e = ReversedBits(code + k, l); e < root_size; e += 1u << l)
        table->root[e] = entry;
    }
    code = (code + table->count[l]) << 1;
    index += table->count[l];
    first = (first + table->count[l]) << 1;
  }
  table->first_long = static_cast<uint16_t>(first);
  table->index_long = static_cast<uint16_t>(index);
  if (longest > table->root_bits) {
    bool literal = kind == kFarInflateLiterals;
    BuildSecondTables(table, window, longest,
                      literal ? kFarInflateLiteralSubAt : kFarInflateDistanceSubAt,
                      literal ? kFarInflateLiteralSubEntries : kFarInflateDistanceSubEntries);
  }
  return true;
}

void BuildFarInflateFixedTables(FarInflate* s) {
  uint8_t* lengths = s->lengths;
  memset(lengths, 8, 144);
  memset(lengths + 144, 9, 112);
  memset(lengths + 256, 7, 24);
  memset(lengths + 280, 8, 8);
  memset(lengths + 288, 5, 32);
  s->literals.root_bits = kFarInflateLiteralRootBits;
  s->distances.root_bits = kFarInflateDistanceRootBits;
  BuildFarInflateTable(&s->literals, lengths, 288, kFarInflateLiterals, &s->window);
  BuildFarInflateTable(&s->distances, lengths + 288, 32, kFarInflateDistances, &s->window);
}

