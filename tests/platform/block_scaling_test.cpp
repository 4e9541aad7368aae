// ResizeBlock against the maps for the new length 32 and the record cases
// that follow from them, plus a sweep that no length pair reads outside
// the source.
#include "platform/graphics_kit.h"
#include "platform/common/image_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using Map = std::function<int(int)>;

std::vector<uint8_t> MakeBlock(int width, int height,
                               const std::function<uint8_t(int, int)>& pixel) {
  std::vector<uint8_t> block(kBlockHeaderBytes + (size_t)width * height);
  WriteBlockSize(block.data(), (int16_t)width, (int16_t)height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      block[kBlockHeaderBytes + (size_t)y * width + x] = pixel(x, y);
  return block;
}

std::vector<uint8_t> Resize(const std::vector<uint8_t>& source, int width,
                            int height) {
  std::vector<uint8_t> out(kBlockHeaderBytes + (size_t)width * height, 0xEE);
  EXPECT_EQ(1, ResizeBlock((int16_t)width, (int16_t)height, source.data(),
                           out.data()));
  EXPECT_EQ(width - 1, ReadBlockWord(out.data(), 0));
  EXPECT_EQ(height - 1, ReadBlockWord(out.data(), 2));
  return out;
}

std::vector<int> MapOf(const Map& map) {
  std::vector<int> out;
  for (int i = 0; i < 32; ++i) out.push_back(map(i));
  return out;
}

// The source indices the kit chose for each destination column, read from
// a one-row source whose pixels hold their own column.
std::vector<int> ChosenColumns(int length) {
  auto out = Resize(MakeBlock(length, 1, [](int x, int) { return x; }), 32, 1);
  return std::vector<int>(out.begin() + kBlockHeaderBytes, out.end());
}

std::vector<int> ChosenRows(int length) {
  auto out = Resize(MakeBlock(1, length, [](int, int y) { return y; }), 1, 32);
  return std::vector<int>(out.begin() + kBlockHeaderBytes, out.end());
}

// Index i of the sequence that gives every source index once, except those
// in repeated, which it gives twice.
Map Doubling(std::vector<int> repeated) {
  return [repeated](int i) {
    std::vector<int> seq;
    for (int k = 0; (int)seq.size() <= i; ++k) {
      seq.push_back(k);
      for (int r : repeated)
        if (r == k) seq.push_back(k);
    }
    return seq[i];
  };
}

struct MapRow {
  int length;
  Map columns;
  Map rows;
};

std::vector<MapRow> MapTable() {
  Map identity = [](int i) { return i; };
  Map skip_thirds = [](int i) { return i + i / 2; };  // 0, 1, 3, 4, 6, 7, ...
  std::vector<int> every_third{2, 5, 8, 11, 14, 17, 20, 23};
  return {
      {1, [](int) { return 0; }, [](int) { return 0; }},
      {16, [](int i) { return i / 2; }, [](int i) { return i / 2; }},
      {24, Doubling(every_third), Doubling(every_third)},
      {31, Doubling({30}), Doubling({30})},
      {32, identity, identity},
      {33, [](int i) { return i < 24 ? i : i + 1; }, identity},
      {40, [](int x) { return x + (x + 1) / 4; },
       [](int y) { return y + y / 4; }},
      {48, skip_thirds, skip_thirds},
      {64, [](int i) { return 2 * i + 1; }, [](int i) { return 2 * i + 1; }},
      {96, [](int i) { return 3 * i + 1; }, [](int i) { return 3 * i + 1; }},
  };
}

TEST(ResizeBlockMaps, EveryRowOfTheTableForNewLength32) {
  for (const MapRow& row : MapTable()) {
    SCOPED_TRACE("source length " + std::to_string(row.length));
    EXPECT_EQ(MapOf(row.columns), ChosenColumns(row.length));
    EXPECT_EQ(MapOf(row.rows), ChosenRows(row.length));
  }
}

TEST(ResizeBlockMaps, ColumnsAndRowsDifferFrom33To63But48) {
  for (int length = 33; length <= 63; ++length) {
    SCOPED_TRACE("source length " + std::to_string(length));
    if (length == 48) {
      EXPECT_EQ(ChosenColumns(length), ChosenRows(length));
    } else {
      EXPECT_NE(ChosenColumns(length), ChosenRows(length));
    }
  }
}

// Scales a width x height image twice, once with pixels that hold their
// column and once their row, and checks every record pixel against the maps.
void ExpectRecordMaps(int width, int height, const Map& columns,
                      const Map& rows) {
  auto by_column =
      Resize(MakeBlock(width, height, [](int x, int) { return x; }), 32, 32);
  auto by_row =
      Resize(MakeBlock(width, height, [](int, int y) { return y; }), 32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      size_t at = kBlockHeaderBytes + (size_t)y * 32 + x;
      ASSERT_EQ(columns(x), by_column[at]) << "record pixel " << x << "," << y;
      ASSERT_EQ(rows(y), by_row[at]) << "record pixel " << x << "," << y;
    }
  }
}

TEST(ResizeBlockRecords, ImageSizesToThe32x32Record) {
  Map identity = [](int i) { return i; };
  Map halves = [](int i) { return i / 2; };
  Map skip_thirds = [](int i) { return i + i / 2; };  // leaves out 2, 5, 8, ...
  struct Case {
    const char* name;
    int width, height;
    Map columns, rows;
  } cases[] = {
      {"48x48", 48, 48, skip_thirds, skip_thirds},
      {"40x40: columns 3, 8, ... but rows 4, 9, ... left out", 40, 40,
       [](int x) { return x + (x + 1) / 4; }, [](int y) { return y + y / 4; }},
      {"32x16: columns kept, rows doubled", 32, 16, identity, halves},
      {"16x16: 2x2 squares", 16, 16, halves, halves},
      {"64x64: odd columns and rows", 64, 64, [](int i) { return 2 * i + 1; },
       [](int i) { return 2 * i + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRecordMaps(c.width, c.height, c.columns, c.rows);
  }
}

TEST(ResizeBlockRecords, SameSizeKeepsTheImageAndItsHeader) {
  auto source =
      MakeBlock(32, 32, [](int x, int y) { return (uint8_t)(x * 7 + y * 13); });
  auto record = Resize(source, 32, 32);
  EXPECT_EQ(source, record);
  EXPECT_EQ((std::vector<uint8_t>{0x1F, 0x00, 0x1F, 0x00}),
            std::vector<uint8_t>(record.begin(), record.begin() + 4));
}

TEST(ResizeBlockRecords, OnePixelFillsTheRecord) {
  std::vector<uint8_t> source{0, 0, 0, 0, 0x5A};  // header 0, 0: 1x1
  auto record = Resize(source, 32, 32);
  for (size_t i = kBlockHeaderBytes; i < record.size(); ++i)
    ASSERT_EQ(0x5A, record[i]) << "byte " << i;
}

TEST(ResizeBlockRefusal, NewLengthOfZeroOrLessWritesOnlyAnEmptyHeader) {
  auto source = MakeBlock(4, 4, [](int, int) { return 9; });
  const int sizes[][2] = {{0, 32}, {32, 0}, {-1, 32}, {32, -32768}, {0, 0}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    std::vector<uint8_t> out(64, 0xEE);
    EXPECT_EQ(0, ResizeBlock((int16_t)size[0], (int16_t)size[1], source.data(),
                             out.data()));
    EXPECT_EQ(0, ReadBlockWord(out.data(), 0));
    EXPECT_EQ(0, ReadBlockWord(out.data(), 2));
    for (size_t i = kBlockHeaderBytes; i < out.size(); ++i)
      ASSERT_EQ(0xEE, out[i]);
  }
}

TEST(ResizeBlockRefusal, SourceWithNegativeHeaderIsNotRead) {
  uint8_t source[4];
  WriteBlockWord(source, 0, -5);
  WriteBlockWord(source, 2, 3);
  uint8_t out[kBlockHeaderBytes + 4] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                        0xEE, 0xEE};
  EXPECT_EQ(0, ResizeBlock(2, 2, source, out));
  EXPECT_EQ(0, ReadBlockWord(out, 0));
  EXPECT_EQ(0, ReadBlockWord(out, 2));
  EXPECT_EQ(0xEE, out[kBlockHeaderBytes]);
}

// Every pair of lengths up to 130 in both directions: the chosen indices
// stay inside the source (the buffers are exact, so the sanitizer build
// also sees any stray read), never go back, and follow the closed forms.
TEST(ResizeBlockMaps, EveryLengthPairStaysInsideTheSource) {
  for (int s = 1; s <= 130; ++s) {
    for (int n = 1; n <= 130; ++n) {
      auto columns = MakeBlock(s, 1, [](int x, int) { return x; });
      auto rows = MakeBlock(1, s, [](int, int y) { return y; });
      std::vector<uint8_t> column_out(kBlockHeaderBytes + n);
      std::vector<uint8_t> row_out(kBlockHeaderBytes + n);
      ASSERT_EQ(1, ResizeBlock((int16_t)n, 1, columns.data(), column_out.data()));
      ASSERT_EQ(1, ResizeBlock(1, (int16_t)n, rows.data(), row_out.data()));
      std::vector<int> uses(s, 0);
      for (int i = 0; i < n; ++i) {
        int column = column_out[kBlockHeaderBytes + i];
        int row = row_out[kBlockHeaderBytes + i];
        ASSERT_LT(column, s) << s << " to " << n;
        ASSERT_LT(row, s) << s << " to " << n;
        if (s >= n) {
          int q = s / n, r = s % n, a0 = q == 1 ? n / 4 : 0;
          ASSERT_EQ(q / 2 + i * q + (a0 + i * r) / n, column) << s << " to " << n;
          ASSERT_EQ(q / 2 + i * q + (i * r) / n, row) << s << " to " << n;
        } else {
          ASSERT_EQ(column, row) << s << " to " << n;
          uses[column] += 1;
        }
        if (i > 0) {
          ASSERT_LE(column_out[kBlockHeaderBytes + i - 1], column);
        }
      }
      if (s < n) {
        int q = n / s, r = n % s;
        for (int k = 0; k < s; ++k) {
          int extra = (k + 1) * r / s > k * r / s ? 1 : 0;
          ASSERT_EQ(q + extra, uses[k]) << s << " to " << n << ", index " << k;
        }
      }
    }
  }
}

}  // namespace

namespace {

// A block is scaled by the column map in every row and the row map in
// every column, also when the new width takes more than one pass over the
// columns.
TEST(ResizeBlockMaps, EveryRowTakesTheColumnMapAndEveryColumnTheRowMap) {
  const int sizes[][4] = {{70, 45, 100, 37}, {40, 40, 32, 32}, {5, 90, 65, 3}, {130, 2, 97, 64}};
  for (const auto& size : sizes) {
    int w = size[0], h = size[1], nw = size[2], nh = size[3];
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " to " + std::to_string(nw) +
                 "x" + std::to_string(nh));
    auto by_column = Resize(MakeBlock(w, h, [](int x, int) { return x; }), nw, nh);
    auto by_row = Resize(MakeBlock(w, h, [](int, int y) { return y; }), nw, nh);
    auto columns = Resize(MakeBlock(w, 1, [](int x, int) { return x; }), nw, 1);
    auto rows = Resize(MakeBlock(1, h, [](int, int y) { return y; }), 1, nh);
    for (int y = 0; y < nh; ++y) {
      for (int x = 0; x < nw; ++x) {
        size_t at = kBlockHeaderBytes + (size_t)y * nw + x;
        ASSERT_EQ(columns[kBlockHeaderBytes + x], by_column[at]) << x << "," << y;
        ASSERT_EQ(rows[kBlockHeaderBytes + y], by_row[at]) << x << "," << y;
      }
    }
  }
}

}  // namespace
