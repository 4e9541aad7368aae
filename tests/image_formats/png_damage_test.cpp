// The inflate decoder against the decoder over the system's PNG library, on
// PNG files built here byte by byte: every colour type, depth and filter,
// interlaced and not, and the damage a chunk walk must take the same view
// of (CRCs, chunk order, odd chunks, the stream's end). For each case both
// must give the stated result and, when they decode, the same pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/png/png_inflate.h"
#include "tests/image_formats/png_rows_pieces.h"
#include "platform/png_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutWord(Bytes* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

int ChannelsOf(int colour_type) {
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  return kChannels[colour_type];
}

// A PNG file, chunk by chunk.
class PngFile {
 public:
  PngFile(uint32_t width, uint32_t height, int depth, int colour_type, int interlace = 0)
      : width_(width), height_(height), depth_(depth), colour_type_(colour_type),
        interlace_(interlace) {
    bytes_ = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes fields;
    PutWord(&fields, width);
    PutWord(&fields, height);
    fields.insert(fields.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colour_type),
                                 0, 0, static_cast<uint8_t>(interlace)});
    Chunk("IHDR", fields);
  }

  PngFile& Chunk(const char* type, const Bytes& data, bool damage_crc = false) {
    return ChunkOfLength(type, data, static_cast<uint32_t>(data.size()), damage_crc);
  }

  PngFile& ChunkOfLength(const char* type, const Bytes& data, uint32_t length,
                         bool damage_crc = false) {
    PutWord(&bytes_, length);
    size_t start = bytes_.size();
    bytes_.insert(bytes_.end(), type, type + 4);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    uLong crc = crc32(0, bytes_.data() + start, static_cast<uInt>(bytes_.size() - start));
    PutWord(&bytes_, static_cast<uint32_t>(crc) ^ (damage_crc ? 1u : 0u));
    return *this;
  }

  // The stream in IDAT chunks of at most piece bytes.
  PngFile& Idat(const Bytes& stream, size_t piece = 0) {
    if (piece == 0) piece = stream.size();
    for (size_t at = 0; at < stream.size(); at += piece)
      Chunk("IDAT", Bytes(stream.begin() + static_cast<long>(at),
                          stream.begin() + static_cast<long>(std::min(stream.size(), at + piece))));
    return *this;
  }

  PngFile& End() { return Chunk("IEND", {}); }

  // The filtered rows of the image, every pass in turn: random samples
  // under filters 0 to 4 in turn, so that every filter meets every pixel
  // size. first_row, when given, is the raw content of the first row
  // (filter 0), to place chosen values.
  Bytes Rows(uint32_t seed, const Bytes& first_row = {}) const {
    static const int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const int kWhole[1][4] = {{0, 0, 1, 1}};
    Bytes rows;
    int passes = interlace_ ? 7 : 1;
    int filter = 0;
    for (int p = 0; p < passes; ++p) {
      const int* pass = interlace_ ? kAdam7[p] : kWhole[0];
      uint32_t w = width_ > static_cast<uint32_t>(pass[0])
                       ? (width_ - pass[0] + pass[2] - 1) / pass[2] : 0;
      uint32_t h = height_ > static_cast<uint32_t>(pass[1])
                       ? (height_ - pass[1] + pass[3] - 1) / pass[3] : 0;
      if (w == 0 || h == 0) continue;
      size_t row_bytes = (w * depth_ * ChannelsOf(colour_type_) + 7) / 8;
      for (uint32_t y = 0; y < h; ++y) {
        if (p == 0 && y == 0 && !first_row.empty()) {
          rows.push_back(0);
          Bytes row = first_row;
          row.resize(row_bytes);
          rows.insert(rows.end(), row.begin(), row.end());
          continue;
        }
        rows.push_back(static_cast<uint8_t>(filter));
        filter = (filter + 1) % 5;
        for (size_t i = 0; i < row_bytes; ++i) {
          seed = seed * 1103515245u + 12345u;
          rows.push_back(static_cast<uint8_t>(seed >> 16));
        }
      }
    }
    return rows;
  }

  const Bytes& bytes() const { return bytes_; }

 private:
  uint32_t width_, height_;
  int depth_, colour_type_, interlace_;
  Bytes bytes_;
};

Bytes Deflate(const Bytes& raw, int level = 6) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  EXPECT_EQ(Z_OK, compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level));
  out.resize(size);
  return out;
}

// The zlib header's two bytes with another window size, its check mended.
Bytes WithWindowBits(Bytes stream, int window_bits) {
  stream[0] = static_cast<uint8_t>(((window_bits - 8) << 4) | 8);
  stream[1] &= 0xE0;
  stream[1] = static_cast<uint8_t>(stream[1] + (31 - (stream[0] * 256 + stream[1]) % 31) % 31);
  return stream;
}

Bytes Palette(int entries) {
  Bytes palette;
  for (int i = 0; i < entries; ++i)
    palette.insert(palette.end(), {static_cast<uint8_t>(40 * i + 7), static_cast<uint8_t>(255 - 30 * i),
                                   static_cast<uint8_t>(i * i)});
  return palette;
}

struct DamageCase {
  std::string name;
  std::function<Bytes()> build;
  int result;
};

// A small RGB image, the base of most damage.
PngFile Rgb() { return PngFile(13, 7, 8, 2); }
Bytes RgbStream() { return Deflate(Rgb().Rows(5)); }

std::vector<DamageCase> Cases() {
  std::vector<DamageCase> cases;
  // Every colour type and depth, interlaced and not, with what tRNS and
  // PLTE may add: a palette shorter than the depth can index and a tRNS
  // shorter than the palette, a transparent grey or RGB value placed in
  // the first row (for 16 bits also one differing in the low byte only).
  const int kFormats[][2] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                             {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  for (const auto& format : kFormats) {
    int colour = format[0], depth = format[1];
    for (int interlace = 0; interlace <= 1; ++interlace) {
      std::string name = "colour" + std::to_string(colour) + "_depth" + std::to_string(depth) +
                         (interlace ? "_interlaced" : "");
      cases.push_back({name, [=] {
                         PngFile png(13, 7, depth, colour, interlace);
                         Bytes first_row;
                         if (colour == 3) {
                           png.Chunk("PLTE", Palette(depth == 1 ? 1 : 5));
                           png.Chunk("tRNS", {0, 128});
                         } else if (colour == 0) {
                           png.Chunk("tRNS", {0x12, 0x34});
                           first_row = {0x12, 0x34, 0x12, 0x35, 0x34, 0x34};
                         } else if (colour == 2) {
                           png.Chunk("tRNS", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
                           first_row = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0x34, 0x56,
                                        0x78, 0x9A, 0xBD, 0x34, 0x78, 0xBC};
                         }
                         return png.Idat(Deflate(png.Rows(depth * 31 + colour, first_row)))
                             .End()
                             .bytes();
                       },
                       kPngOk});
    }
  }
  // Interlaced images so small that passes are empty.
  for (uint32_t side : {1u, 2u, 3u, 5u}) {
    cases.push_back({"interlaced_" + std::to_string(side) + "x" + std::to_string(side + 1), [=] {
                       PngFile png(side, side + 1, 4, 0, 1);
                       return png.Idat(Deflate(png.Rows(side))).End().bytes();
                     },
                     kPngOk});
  }

  // Runs of Paeth rows of 4-byte pixels (RGBA at 8 bits, grey and alpha
  // at 16), which a decoder may undo several rows at a time: runs of two
  // to five, a lone one before another filter and at the image's end, a
  // single pixel's width, and a bad filter right after a pair.
  struct PaethRun {
    const char* name;
    uint32_t width;
    int depth, colour;
    std::vector<int> filters;
    int result;
  };
  const PaethRun kPaethRuns[] = {
      {"rgba8_paeth_runs", 9, 8, 6, {4, 4, 4, 4, 4, 1, 4, 4, 4}, kPngOk},
      {"ga16_paeth_runs", 9, 16, 4, {2, 4, 4, 0, 4, 4, 4, 4, 3, 4}, kPngOk},
      {"rgba8_paeth_one_pixel_wide", 1, 8, 6, {4, 4, 4, 4, 4}, kPngOk},
      {"rgba8_bad_filter_after_paeth_pair", 9, 8, 6, {4, 4, 5, 4, 4}, kPngCorrupt},
  };
  for (const PaethRun& run : kPaethRuns) {
    cases.push_back({run.name, [=] {
                       uint32_t height = static_cast<uint32_t>(run.filters.size());
                       PngFile png(run.width, height, run.depth, run.colour);
                       Bytes rows = png.Rows(run.width * 7 + height);
                       size_t stride = rows.size() / height;
                       for (uint32_t y = 0; y < height; ++y)
                         rows[y * stride] = static_cast<uint8_t>(run.filters[y]);
                       return png.Idat(Deflate(rows)).End().bytes();
                     },
                     run.result});
  }

  auto rgb_with = [](std::function<void(PngFile*)> before_idat) {
    return [=] {
      PngFile png = Rgb();
      before_idat(&png);
      return png.Idat(RgbStream()).End().bytes();
    };
  };
  cases.push_back({"trns_bad_crc_ignored",
                   rgb_with([](PngFile* p) { p->Chunk("tRNS", {0, 0, 0, 0, 0, 0}, true); }), kPngOk});
  cases.push_back({"unknown_ancillary_bad_crc_ignored",
                   rgb_with([](PngFile* p) { p->Chunk("prVt", {1, 2, 3}, true); }), kPngOk});
  cases.push_back({"trns_wrong_length_ignored",
                   rgb_with([](PngFile* p) { p->Chunk("tRNS", {0, 0}); }), kPngOk});
  cases.push_back({"second_trns_ignored", rgb_with([](PngFile* p) {
                     p->Chunk("tRNS", {0, 1, 0, 2, 0, 3}).Chunk("tRNS", {0, 0, 0, 0, 0, 0});
                   }),
                   kPngOk});
  cases.push_back({"unknown_critical_chunk",
                   rgb_with([](PngFile* p) { p->Chunk("ABCD", {1}); }), kPngCorrupt});
  cases.push_back({"chunk_name_not_letters",
                   rgb_with([](PngFile* p) { p->Chunk("ab1d", {1}); }), kPngCorrupt});
  cases.push_back({"chunk_length_past_2_31", rgb_with([](PngFile* p) {
                     p->ChunkOfLength("tEXt", {}, 0x80000000u);
                   }),
                   kPngCorrupt});
  cases.push_back({"iend_before_idat", rgb_with([](PngFile* p) { p->End(); }), kPngCorrupt});
  cases.push_back({"second_ihdr", rgb_with([](PngFile* p) {
                     const Bytes& first = p->bytes();
                     p->Chunk("IHDR", Bytes(first.begin() + 16, first.begin() + 29));
                   }),
                   kPngCorrupt});
  cases.push_back({"plte_empty_in_rgba", [] {
                     PngFile png(13, 7, 8, 6);
                     png.Chunk("PLTE", {});
                     return png.Idat(Deflate(png.Rows(3))).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"plte_not_triples_in_rgb_ignored",
                   rgb_with([](PngFile* p) { p->Chunk("PLTE", {1, 2, 3, 4}); }), kPngOk});
  cases.push_back({"plte_in_grey_ignored", [] {
                     PngFile png(13, 7, 8, 0);
                     png.Chunk("PLTE", Palette(4));
                     return png.Idat(Deflate(png.Rows(3))).End().bytes();
                   },
                   kPngOk});

  auto palette_with = [](std::function<void(PngFile*)> before_idat) {
    return [=] {
      PngFile png(13, 7, 4, 3);
      before_idat(&png);
      return png.Idat(Deflate(png.Rows(9))).End().bytes();
    };
  };
  cases.push_back({"palette_without_plte", palette_with([](PngFile*) {}), kPngCorrupt});
  cases.push_back({"plte_bad_crc",
                   palette_with([](PngFile* p) { p->Chunk("PLTE", Palette(16), true); }),
                   kPngCorrupt});
  cases.push_back({"plte_length_not_triples",
                   palette_with([](PngFile* p) { p->Chunk("PLTE", {1, 2, 3, 4}); }), kPngCorrupt});
  cases.push_back({"plte_longer_than_depth_indexes",
                   palette_with([](PngFile* p) { p->Chunk("PLTE", Palette(40)); }), kPngOk});
  cases.push_back({"second_plte", palette_with([](PngFile* p) {
                     p->Chunk("PLTE", Palette(16)).Chunk("PLTE", Palette(16));
                   }),
                   kPngCorrupt});
  cases.push_back({"trns_before_plte_ignored", palette_with([](PngFile* p) {
                     p->Chunk("tRNS", {0, 0, 0}).Chunk("PLTE", Palette(16));
                   }),
                   kPngOk});
  cases.push_back({"trns_longer_than_plte_ignored", palette_with([](PngFile* p) {
                     p->Chunk("PLTE", Palette(3)).Chunk("tRNS", {0, 0, 0, 0});
                   }),
                   kPngOk});
  cases.push_back({"trns_for_rgba_ignored", [] {
                     PngFile png(13, 7, 8, 6);
                     png.Chunk("tRNS", {0, 0, 0, 0, 0, 0});
                     return png.Idat(Deflate(png.Rows(4))).End().bytes();
                   },
                   kPngOk});

  // The image data and its stream.
  cases.push_back({"idat_bad_crc", [] { return Rgb().Chunk("IDAT", RgbStream(), true).End().bytes(); },
                   kPngCorrupt});
  cases.push_back({"idat_in_one_byte_chunks_and_empty_ones", [] {
                     PngFile png = Rgb();
                     png.Chunk("IDAT", {});
                     return png.Idat(RgbStream(), 1).Chunk("IDAT", {}).End().bytes();
                   },
                   kPngOk});
  cases.push_back({"other_chunk_between_idats", [] {
                     Bytes stream = RgbStream();
                     PngFile png = Rgb();
                     png.Idat(Bytes(stream.begin(), stream.begin() + 40)).Chunk("tEXt", {'a', 0, 'b'});
                     return png.Idat(Bytes(stream.begin() + 40, stream.end())).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"bad_filter_type", [] {
                     Bytes rows = Rgb().Rows(5);
                     rows[0] = 5;
                     return Rgb().Idat(Deflate(rows)).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_ends_before_last_row", [] {
                     Bytes rows = Rgb().Rows(5);
                     rows.resize(rows.size() - 3);
                     return Rgb().Idat(Deflate(rows)).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_longer_than_rows", [] {
                     Bytes rows = Rgb().Rows(5);
                     rows.resize(rows.size() + 50, 7);
                     return Rgb().Idat(Deflate(rows)).End().bytes();
                   },
                   kPngOk});
  // A wrong checksum met while the last row is inflated is damage; one
  // that only the look for the stream's end meets, in an IDAT chunk of its
  // own, is not.
  cases.push_back({"stream_longer_than_rows_and_unfinished", [] {
                     Bytes rows = Rgb().Rows(5);
                     rows.resize(rows.size() + 50, 7);
                     Bytes stream = Deflate(rows);
                     stream.resize(stream.size() - 4);
                     return Rgb().Idat(stream).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_checksum_wrong", [] {
                     Bytes stream = RgbStream();
                     stream.back() ^= 0x40;
                     return Rgb().Idat(stream).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_checksum_wrong_in_a_chunk_of_its_own", [] {
                     Bytes stream = RgbStream();
                     stream.back() ^= 0x40;
                     return Rgb()
                         .Idat(Bytes(stream.begin(), stream.end() - 4))
                         .Idat(Bytes(stream.end() - 4, stream.end()))
                         .End()
                         .bytes();
                   },
                   kPngOk});
  cases.push_back({"stream_end_missing_after_rows", [] {
                     Bytes stream = RgbStream();
                     stream.resize(stream.size() - 4);  // its checksum
                     return Rgb().Idat(stream).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_garbage_after_its_end_in_the_chunk", [] {
                     Bytes stream = RgbStream();
                     stream.insert(stream.end(), {1, 2, 3, 4, 5});
                     return Rgb().Idat(stream).End().bytes();
                   },
                   kPngOk});
  cases.push_back({"stream_reaches_past_its_window", [] {
                     // Rows that repeat every 5 rows, 505 bytes back, in a
                     // stream whose header claims a window of 256 bytes.
                     PngFile png(100, 20, 8, 0);
                     Bytes rows = png.Rows(8);
                     for (size_t i = 5 * 101; i < rows.size(); ++i) rows[i] = rows[i - 5 * 101];
                     for (size_t r = 0; r < 20; ++r) rows[r * 101] = 0;
                     return png.Idat(WithWindowBits(Deflate(rows, 9), 8)).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_window_too_large", [] {
                     return Rgb().Idat(WithWindowBits(RgbStream(), 16)).End().bytes();
                   },
                   kPngCorrupt});
  cases.push_back({"stream_wants_a_dictionary", [] {
                     Bytes stream = RgbStream();
                     stream[1] = static_cast<uint8_t>((stream[1] & 0xC0) | 0x20);
                     stream[1] = static_cast<uint8_t>(stream[1] + (31 - (stream[0] * 256 + stream[1]) % 31) % 31);
                     return Rgb().Idat(stream).End().bytes();
                   },
                   kPngCorrupt});

  // Where the data stops.
  auto cut = [](std::function<Bytes()> build, long from_end) {
    return [=] {
      Bytes bytes = build();
      bytes.resize(bytes.size() - static_cast<size_t>(from_end));
      return bytes;
    };
  };
  auto rgb = [] { return Rgb().Idat(RgbStream()).End().bytes(); };
  cases.push_back({"cut_in_last_idat_crc", cut(rgb, 12 + 2), kPngTruncated});
  cases.push_back({"cut_in_iend", cut(rgb, 5), kPngOk});
  // A stream that ends with a row before the last is corrupt only once
  // the next piece of image data has been looked for; data that stops on
  // the way there is cut. One that ends inside a row is corrupt at once.
  auto rows_short = [](size_t missing) {
    return [=] {
      Bytes rows = Rgb().Rows(5);
      rows.resize(rows.size() - missing);
      return Rgb().Idat(Deflate(rows)).End().bytes();
    };
  };
  const size_t kRgbRowBytes = 1 + 13 * 3;
  cases.push_back({"stream_ends_with_a_row_cut_in_idat_crc", cut(rows_short(kRgbRowBytes), 12 + 2),
                   kPngTruncated});
  cases.push_back({"stream_ends_with_a_row_cut_in_next_header",
                   cut(rows_short(kRgbRowBytes), 12 - 3), kPngTruncated});
  cases.push_back({"stream_ends_with_a_row_then_iend", rows_short(kRgbRowBytes), kPngCorrupt});
  cases.push_back({"stream_ends_inside_a_row_cut_in_idat_crc", cut(rows_short(3), 12 + 2),
                   kPngCorrupt});
  cases.push_back({"cut_in_chunk_before_idat", [] {
                     Bytes bytes = Rgb().Chunk("tEXt", Bytes(30, 'a')).bytes();
                     bytes.resize(bytes.size() - 10);
                     return bytes;
                   },
                   kPngTruncated});
  cases.push_back({"chunk_claims_more_than_a_megabyte", [] {
                     Bytes bytes = Rgb().ChunkOfLength("tEXt", Bytes(30, 'a'), 3u << 20).bytes();
                     return bytes;
                   },
                   kPngTruncated});
  // A tRNS before the suggested palette of an RGB image is cancelled by it.
  cases.push_back({"rgb_trns_before_plte", [] {
                     return Rgb()
                         .Chunk("tRNS", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC})
                         .Chunk("PLTE", Palette(2))
                         .Idat(Deflate(Rgb().Rows(5, {0x34, 0x78, 0xBC})))
                         .End()
                         .bytes();
                   },
                   kPngOk});
  // A text chunk whose length runs almost to 2 GB: skipped unread, so no
  // block of that size is taken (the fuzzers' memory limit catches that).
  cases.push_back({"text_chunk_claims_two_gigabytes", [] {
                     return Rgb().ChunkOfLength("tEXt", Bytes(30, 'a'), 0x7E000025u).bytes();
                   },
                   kPngTruncated});
  cases.push_back({"idat_claims_more_than_a_megabyte", [] {
                     Bytes stream = RgbStream();
                     return Rgb().ChunkOfLength("IDAT", stream, 3u << 20).bytes();
                   },
                   kPngTruncated});
  // A stream of several 8 KB pieces: the short second piece is found
  // only after the rows of the first were decoded, so damage in those
  // comes first.
  auto big = [](int damaged_row) {
    return [=] {
      PngFile png(256, 40, 8, 6);
      Bytes rows = png.Rows(77);
      if (damaged_row >= 0) rows[damaged_row * 1025] = 9;
      Bytes bytes = png.Idat(Deflate(rows, 0)).End().bytes();
      bytes.resize(12000);
      return bytes;
    };
  };
  cases.push_back({"cut_in_second_piece", big(-1), kPngTruncated});
  cases.push_back({"cut_in_second_piece_after_bad_row", big(2), kPngCorrupt});
  cases.push_back({"cut_in_second_piece_before_bad_row", big(30), kPngTruncated});
  return cases;
}

void PrintTo(const DamageCase& png_case, std::ostream* out) { *out << png_case.name; }

// The first pixel where two RGBA images differ, or -1.
long FirstDifferentPixel(const Bytes& a, const Bytes& b, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i)
    if (a[i] != b[i]) return static_cast<long>(i / 4);
  return -1;
}

class PngDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PngDamageTest, BothDecodersAgree) {
  Bytes png = GetParam().build();
  int32_t length = static_cast<int32_t>(png.size());
  std::vector<uint8_t> by_library(kPngMaxPixelBytes, 0xEE), by_inflate(kPngMaxPixelBytes, 0xEE);
  std::vector<uint8_t> work(kPngInflateWorkBytes);
  PngImageInfo library_info, inflate_info;
  int library = DecodePngImage(png.data(), length, by_library.data(), kPngMaxPixelBytes,
                               &library_info);
  int inflate = DecodePngInRooms(png.data(), length, by_inflate.data(), kPngMaxPixelBytes,
                                 work.data(), kPngInflateWorkBytes, &inflate_info);
  EXPECT_EQ(GetParam().result, library) << "the library decoder";
  EXPECT_EQ(GetParam().result, inflate) << "the inflate decoder";
#ifdef PNG_TEST_ROWS
  // The row decoder, from a source of a byte a read and of odd pieces.
  for (int32_t piece : {1, 7, 1000, 1 << 20}) {
    std::vector<uint8_t> by_rows(kPngMaxPixelBytes, 0xEE);
    PngImageInfo rows_info;
    int rows = DecodeRowsInPieces(png.data(), length, by_rows.data(), kPngMaxPixelBytes,
                                  &rows_info, piece);
    EXPECT_EQ(GetParam().result, rows) << "the row decoder, pieces of " << piece;
    if (rows != kPngOk || inflate != kPngOk) continue;
    EXPECT_EQ(inflate_info.data_bytes, rows_info.data_bytes) << "pieces of " << piece;
    EXPECT_EQ(inflate_info.bits_per_pixel, rows_info.bits_per_pixel);
    size_t bytes = static_cast<size_t>(inflate_info.width) * inflate_info.height * 4;
    EXPECT_EQ(-1, FirstDifferentPixel(by_inflate, by_rows, bytes)) << "pieces of " << piece;
  }
#endif
  if (library != kPngOk || inflate != kPngOk) return;
  EXPECT_EQ(library_info.width, inflate_info.width);
  EXPECT_EQ(library_info.height, inflate_info.height);
  EXPECT_EQ(library_info.bits_per_pixel, inflate_info.bits_per_pixel);
  EXPECT_EQ(library_info.data_bytes, inflate_info.data_bytes);
  size_t bytes = static_cast<size_t>(library_info.width) * library_info.height * 4;
  long pixel = FirstDifferentPixel(by_library, by_inflate, bytes);
  EXPECT_EQ(-1, pixel) << "library " << testing::PrintToString(Bytes(
                              by_library.begin() + pixel * 4, by_library.begin() + pixel * 4 + 4))
                       << " inflate " << testing::PrintToString(Bytes(
                              by_inflate.begin() + pixel * 4, by_inflate.begin() + pixel * 4 + 4));
}

INSTANTIATE_TEST_SUITE_P(BuiltByHand, PngDamageTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& param) {
                           return param.param.name;
                         });

// The work room's size is what the decoder asks for: a 256x256 image with
// the largest window decodes in exactly kPngInflateWorkBytes, wherever the
// room starts, and one byte less is refused before anything is read.
TEST(PngInflateRooms, WorkRoomIsEnough) {
  PngFile png(256, 256, 16, 6);
  Bytes bytes = png.Idat(Deflate(png.Rows(12), 9)).End().bytes();
  ASSERT_EQ(0x78, bytes[41]) << "a stream with the 32 KB window";
  std::vector<uint8_t> rgba(kPngMaxPixelBytes);
  PngImageInfo info;
  for (int offset = 0; offset < 8; ++offset) {
    std::vector<uint8_t> work(offset + kPngInflateWorkBytes);
    EXPECT_EQ(kPngOk, DecodePngInRooms(bytes.data(), static_cast<int32_t>(bytes.size()),
                                       rgba.data(), kPngMaxPixelBytes, work.data() + offset,
                                       kPngInflateWorkBytes, &info))
        << "room starting " << offset << " bytes off";
  }
  std::vector<uint8_t> work(kPngInflateWorkBytes);
  EXPECT_EQ(kPngNoRoom, DecodePngInRooms(bytes.data(), static_cast<int32_t>(bytes.size()),
                                         rgba.data(), kPngMaxPixelBytes, work.data(),
                                         kPngInflateWorkBytes - 1, &info));
  EXPECT_EQ(kPngNoRoom, DecodePngInRooms(bytes.data(), static_cast<int32_t>(bytes.size()),
                                         rgba.data(), kPngMaxPixelBytes, nullptr,
                                         kPngInflateWorkBytes, &info));
}

}  // namespace
