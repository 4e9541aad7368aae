// The inflater's tables against canonical codes assigned here from the
// lengths alone: every root entry, and every entry of the second tables
// that the DOS build's fast loop reads from the far block (the host build
// builds them too but never reads them, so only this test looks at them).
#include "platform/png/far_inflate_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Code {
  uint32_t bits;  // first bit lowest, as the stream holds it
  int length;
};

// The canonical codes of lengths: shorter first, then by symbol.
std::vector<Code> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  std::vector<Code> codes(lengths.size(), Code{0, 0});
  uint32_t code = 0;
  for (int length = 1; length <= 15; ++length) {
    for (size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] != length) continue;
      uint32_t reversed = 0;
      for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
      codes[s] = Code{reversed, length};
      ++code;
    }
    code <<= 1;
  }
  return codes;
}

// The entry a table gives for symbol s of the given length.
uint16_t EntryOf(uint32_t s, int length, uint32_t plain) {
  return static_cast<uint16_t>(s < plain ? length << 8 | s
                                         : kFarInflateNotPlain | length << 8 | (s - plain));
}

struct Built {
  FarBlock window;
  FarInflateTable table;
  uint16_t root[512];
  uint16_t symbols[288];
};

// Builds the table and checks each of its root entries and second tables
// against the canonical codes; the count of codes the second tables reach.
int CheckTable(const std::vector<uint8_t>& lengths, int kind, int root_bits) {
  Built built;
  memset(&built, 0, sizeof built);
  EXPECT_TRUE(TakeFarBlock(kFarInflateBlockBytes, &built.window));
  built.table.root = built.root;
  built.table.symbols = built.symbols;
  built.table.root_bits = root_bits;
  EXPECT_TRUE(BuildFarInflateTable(&built.table, lengths.data(), static_cast<int>(lengths.size()),
                                   kind, &built.window));
  const uint32_t plain = kind == kFarInflateLiterals ? 256 : 30;
  const uint32_t sub_at =
      kind == kFarInflateLiterals ? kFarInflateLiteralSubAt : kFarInflateDistanceSubAt;
  const uint32_t width_mask = built.table.sub_mask >> root_bits;
  int reach_bits = root_bits;  // the longest code a second table holds
  for (uint32_t m = width_mask; m != 0; m >>= 1) ++reach_bits;
  std::vector<Code> codes = CanonicalCodes(lengths);
  std::vector<bool> reached(codes.size(), false);
  for (uint32_t r = 0; r < (1u << root_bits); ++r) {
    uint16_t entry = built.root[r];
    // The symbol whose code begins with these root bits, if it ends there.
    bool found = false;
    for (size_t s = 0; s < codes.size(); ++s) {
      int length = codes[s].length;
      if (length == 0 || length > root_bits) continue;
      if ((r & ((1u << length) - 1)) == codes[s].bits) {
        EXPECT_EQ(entry, EntryOf(static_cast<uint32_t>(s), length, plain)) << "root " << r;
        found = true;
      }
    }
    if (found) continue;
    if (entry == kFarInflateLong) continue;
    if ((entry & 0xFF00) != kFarInflateLongTable) {
      ADD_FAILURE() << "root " << r << " has neither a code nor a long prefix: " << entry;
      continue;
    }
    // Every entry of its second table: the code of these root bits and
    // the entry's index, or no symbol where the code is longer.
    for (uint32_t e = 0; e <= width_mask; ++e) {
      uint8_t pair[2];
      CopyFromFar(pair, &built.window, sub_at + 4 * (entry & 0xFF) + 2 * e, 2);
      uint16_t got = static_cast<uint16_t>(pair[0] | pair[1] << 8);
      uint32_t held = r | e << root_bits;
      uint16_t expected = kFarInflateNoSymbol;
      for (size_t s = 0; s < codes.size(); ++s) {
        int length = codes[s].length;
        if (length <= root_bits) continue;
        if ((held & ((1u << length) - 1)) == codes[s].bits && length <= reach_bits) {
          expected = EntryOf(static_cast<uint32_t>(s), length, plain);
          reached[s] = true;
        }
      }
      EXPECT_EQ(got, expected) << "root " << r << " entry " << e;
    }
  }
  ReleaseFarBlock(&built.window);
  int count = 0;
  for (bool r : reached) count += r;
  return count;
}

// Gives symbols from first on lengths from `from` to 15 bits that fill what
// the lengths already set leave of the code space: at each length all but
// one place, and the last two at 15 bits.
void FillCodeSpace(std::vector<uint8_t>* lengths, size_t first, int from) {
  uint32_t left = 1u << 15;
  for (uint8_t l : *lengths)
    if (l != 0) left -= 1u << (15 - l);
  size_t s = first;
  for (int l = from; l <= 15; ++l) {
    uint32_t unit = 1u << (15 - l);
    uint32_t count = l == 15 ? left : left / unit - 1;
    for (uint32_t k = 0; k < count; ++k) {
      ASSERT_LT(s, lengths->size());
      (*lengths)[s++] = static_cast<uint8_t>(l);
      left -= unit;
    }
  }
  ASSERT_EQ(left, 0u);
}

// Lengths 1 to shortest - 1, one each from symbol 0 on, then the rest of
// the code space from symbol first on (FillCodeSpace).
std::vector<uint8_t> Deepening(size_t symbols, int shortest, size_t first, int from) {
  std::vector<uint8_t> lengths(symbols, 0);
  for (int l = 1; l < shortest; ++l) lengths[l - 1] = static_cast<uint8_t>(l);
  FillCodeSpace(&lengths, first, from);
  return lengths;
}

TEST(FarInflateTables, SecondTablesGiveTheCanonicalCodes) {
  // Noise's literals: 240 of 8 bits, 22 of 9 and 20 of 10 (some of them
  // lengths, not plain), all within one bit of the root.
  std::vector<uint8_t> noise(286, 0);
  for (int s = 0; s < 282; ++s) noise[s] = s < 240 ? 8 : s < 262 ? 9 : 10;
  // More long prefixes than tables of 1 bit fit the room: 1 and 3 to 9
  // bits, then 129 prefixes of two codes of 10 bits each; the last has none.
  std::vector<uint8_t> crowded(286, 0);
  crowded[0] = 1;
  for (int s = 1; s < 8; ++s) crowded[s] = static_cast<uint8_t>(s + 2);
  for (int s = 8; s < 266; ++s) crowded[s] = 10;
  struct Case {
    const char* what;
    int kind;
    std::vector<uint8_t> lengths;
    int not_reached;  // long codes no second table reaches
  };
  std::vector<Case> cases = {
      {"noise", kFarInflateLiterals, noise, 0},
      {"literals down to 15 bits under one prefix", kFarInflateLiterals,
       Deepening(286, 10, 250, 10), 0},
      {"many long prefixes, the tables narrowed", kFarInflateLiterals,
       Deepening(286, 6, 240, 10), 3},
      {"more long prefixes than tables", kFarInflateLiterals, crowded, 2},
      {"distances down to 15 bits under one prefix", kFarInflateDistances,
       Deepening(30, 9, 10, 9), 0},
      {"many long distance prefixes", kFarInflateDistances, Deepening(30, 7, 10, 9), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int root_bits = c.kind == kFarInflateLiterals ? kFarInflateLiteralRootBits
                                                  : kFarInflateDistanceRootBits;
    int long_codes = 0;
    for (uint8_t l : c.lengths) long_codes += l > root_bits;
    EXPECT_EQ(CheckTable(c.lengths, c.kind, root_bits), long_codes - c.not_reached);
  }
}

}  // namespace
