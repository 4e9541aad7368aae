// The whole-stream inflate against libdeflate's and zlib's on streams of
// every kind: zlib's own at each level and strategy over data that
// reaches each way of copying a match, the PNG fixtures' image data, and
// streams written bit by bit for the damage and the corner cases of the
// format. Each stream is inflated into exactly its size and into one byte
// less and more, each time alone and in a room with slack after it. Where
// libdeflate's verdict differs from ours, zlib's decides: it is the library
// the row by row way reads with, which the whole way must agree with.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png/zlib_whole_inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Verdict {
  bool ok;
  Bytes out;
};

// The output lies after zeros of the test's own, so that a match that
// reaches before it reads what the cases below expect.
constexpr uint32_t kBefore = 64;

Verdict Own(const Bytes& in, uint32_t size, bool slack) {
  uint32_t room = size + (slack ? kZlibWholeSlackBytes : 0);
  Bytes buffer(kBefore + room);
  uint8_t* out = buffer.data() + kBefore;
  bool ok = slack ? InflateZlibWholeInRoom(in.data(), static_cast<uint32_t>(in.size()), out, size,
                                           room)
                  : InflateZlibWhole(in.data(), static_cast<uint32_t>(in.size()), out, size);
  return {ok, Bytes(out, out + size)};
}

Verdict Libdeflate(const Bytes& in, uint32_t size) {
  static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  Bytes out(size);
  size_t taken = 0;
  bool ok = libdeflate_zlib_decompress_ex(decompressor, in.data(), in.size(), out.data(), size,
                                          &taken, nullptr) == LIBDEFLATE_SUCCESS;
  return {ok, out};
}

// zlib in one call into exactly size bytes: the stream must end there.
Verdict Zlib(const Bytes& in, uint32_t size) {
  Bytes out(size + 1);
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return {false, {}};
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = size + 1;
  int result = inflate(&z, Z_FINISH);
  bool ok = result == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  out.resize(size);
  return {ok, out};
}

// Ours, alone and with slack, against the others at one size; the verdict.
bool Agrees(const Bytes& in, uint32_t size, const std::string& what) {
  Verdict own = Own(in, size, false);
  Verdict roomy = Own(in, size, true);
  EXPECT_EQ(own.ok, roomy.ok) << what << " at " << size << ": with slack and without";
  Verdict reference = Libdeflate(in, size);
  if (reference.ok != own.ok) reference = Zlib(in, size);
  EXPECT_EQ(own.ok, reference.ok) << what << " at " << size;
  if (own.ok && reference.ok) {
    EXPECT_TRUE(own.out == reference.out) << what << " at " << size << ": the bytes";
    EXPECT_TRUE(roomy.out == reference.out) << what << " at " << size << ": the bytes with slack";
  }
  return own.ok;
}

// A stream at its size (where it must inflate) and a byte either side
// (where it must not).
void ExpectInflatesExactly(const Bytes& in, uint32_t size, const std::string& what) {
  EXPECT_TRUE(Agrees(in, size, what)) << what;
  if (size > 0) {
    EXPECT_FALSE(Agrees(in, size - 1, what + ", a byte short"));
  }
  EXPECT_FALSE(Agrees(in, size + 1, what + ", a byte over"));
}

Bytes Compressed(const Bytes& raw, int level, int strategy) {
  z_stream z = {};
  deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy);
  // zlib's bound falls a few bytes short for a stored block of a byte or
  // none.
  Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Data of the kinds that reach each copy: noise, repeats at distances
// below, at and above the widths the matches are copied in, long runs
// (length 258), and a mix of them as icons' rows are.
std::vector<std::pair<std::string, Bytes>> Samples() {
  std::vector<std::pair<std::string, Bytes>> samples;
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  Bytes noise(70000);
  for (uint8_t& b : noise) b = next();
  samples.push_back({"noise", noise});
  for (uint32_t distance : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 1025u}) {
    Bytes repeat(9000);
    for (uint32_t i = 0; i < repeat.size(); ++i)
      repeat[i] = i < distance ? next() : repeat[i - distance];
    // Now and then a new byte, so that matches of every length come.
    for (uint32_t i = distance; i < repeat.size(); i += 97 + (next() & 255)) repeat[i] = next();
    samples.push_back({"repeats at " + std::to_string(distance), repeat});
  }
  Bytes rows(40000);
  for (uint32_t i = 0; i < rows.size(); ++i)
    rows[i] = (i % 1025 == 0) ? 4 : (next() < 40 ? next() : static_cast<uint8_t>(i / 1025 % 7));
  samples.push_back({"rows", rows});
  samples.push_back({"empty", {}});
  samples.push_back({"one byte", {42}});
  return samples;
}

TEST(ZlibWholeInflate, ZlibStreamsOfEveryLevelAndStrategy) {
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (const auto& sample : Samples()) {
    for (int level : {0, 1, 6, 9}) {
      for (int strategy : strategies) {
        Bytes stream = Compressed(sample.second, level, strategy);
        ExpectInflatesExactly(stream, static_cast<uint32_t>(sample.second.size()),
                              sample.first + " level " + std::to_string(level) + " strategy " +
                                  std::to_string(strategy));
      }
    }
  }
}

Bytes FileBytes(const std::string& path) {
  Bytes bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  int c;
  while ((c = fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  fclose(file);
  return bytes;
}

// The image data of a PNG's IDAT chunks, joined.
Bytes ImageData(const Bytes& png) {
  Bytes stream;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    size_t length = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) |
                    (size_t{png[at + 2]} << 8) | png[at + 3];
    if (length > png.size() - at - 12) break;
    if (memcmp(&png[at + 4], "IDAT", 4) == 0)
      stream.insert(stream.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
    at += 12 + length;
  }
  return stream;
}

TEST(ZlibWholeInflate, ThePngFixturesImageData) {
  const char* names[] = {"grey-16bit.png",        "grey-1bit-interlaced.png",
                         "grey-alpha-8bit.png",   "palette-2bit.png",
                         "palette-8bit-trns.png", "rgb-trns.png",
                         "rgba-interlaced.png",   "rgba-paeth-runs.png"};
  for (const char* name : names) {
    Bytes stream = ImageData(FileBytes(std::string(MENVOX_PNG_CORPUS) + "/" + name));
    ASSERT_FALSE(stream.empty()) << name;
    uLongf size = 1 << 22;
    Bytes raw(size);
    ASSERT_EQ(uncompress(raw.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK)
        << name;
    ExpectInflatesExactly(stream, static_cast<uint32_t>(size), name);
  }
}

// The image data of every PNG in a file (a PNG, or an icon file with PNG
// entries), each joined from its IDAT chunks.
std::vector<Bytes> PngStreamsIn(const Bytes& file) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Bytes> streams;
  for (size_t start = 0; start + 8 <= file.size(); ++start) {
    if (memcmp(&file[start], kSignature, 8) != 0) continue;
    Bytes png(file.begin() + start, file.end());
    Bytes stream = ImageData(png);
    if (!stream.empty()) streams.push_back(stream);
  }
  return streams;
}

TEST(ZlibWholeInflate, TheIconCorpusPngEntries) {
  // Whole, cut and damaged entries alike: at the size zlib gives from
  // each (whether or not the stream ends well) and a byte either side.
  int streams = 0;
  for (const char* folder : {"icons", "pixtak"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(MENVOX_FUZZ_CORPUS) + "/" + folder)) {
      for (const Bytes& stream : PngStreamsIn(FileBytes(entry.path().string()))) {
        Bytes out(1 << 22);
        z_stream z = {};
        ASSERT_EQ(inflateInit(&z), Z_OK);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        bool ends = inflate(&z, Z_FINISH) == Z_STREAM_END;
        uint32_t size = static_cast<uint32_t>(z.total_out);
        inflateEnd(&z);
        std::string what = entry.path().filename().string();
        EXPECT_EQ(Agrees(stream, size, what), ends) << what;
        if (size > 0) Agrees(stream, size - 1, what + ", a byte short");
        Agrees(stream, size + 1, what + ", a byte over");
        streams++;
      }
    }
  }
  EXPECT_GE(streams, 10);  // the corpus holds a dozen
}

// Deflate's bits, the first lowest; Huffman codewords go highest bit
// first.
struct BitWriter {
  Bytes bytes;
  uint32_t used = 0;
  void Put(uint32_t value, uint32_t bits) {
    for (uint32_t i = 0; i < bits; ++i) {
      if (used % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(1 << (used % 8));
      used++;
    }
  }
  void PutCode(uint32_t code, uint32_t bits) {
    for (uint32_t i = bits; i-- > 0;) Put((code >> i) & 1, 1);
  }
};

// The canonical codewords of the given lengths.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint32_t>& lengths) {
  uint32_t count[17] = {};
  for (uint32_t l : lengths) count[l]++;
  count[0] = 0;
  uint32_t next[17] = {};
  uint32_t code = 0;
  for (uint32_t bits = 1; bits <= 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<uint32_t> codes(lengths.size());
  for (size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s] != 0) codes[s] = next[lengths[s]]++;
  return codes;
}

void PutFixed(BitWriter* w, uint32_t symbol) {
  if (symbol < 144) w->PutCode(0x30 + symbol, 8);
  else if (symbol < 256) w->PutCode(0x190 + symbol - 144, 9);
  else if (symbol < 280) w->PutCode(symbol - 256, 7);
  else w->PutCode(0xC0 + symbol - 280, 8);
}

// A zlib stream around the deflate bits, with the checksum of what they
// are meant to give.
Bytes Wrapped(const BitWriter& w, const Bytes& meant) {
  Bytes stream = {0x78, 0x01};
  stream.insert(stream.end(), w.bytes.begin(), w.bytes.end());
  uLong sum = adler32(1, meant.data(), static_cast<uInt>(meant.size()));
  for (int i = 3; i >= 0; --i) stream.push_back(static_cast<uint8_t>(sum >> (8 * i)));
  return stream;
}

// A code-length item of a dynamic header: a symbol of the code-length
// code and its extra bits.
struct LengthItem {
  uint32_t symbol, extra, extra_bits;
};

// A dynamic block's header: the counts as given (they may be out of
// range), the code-length code of 4 bits for symbols 0 to 15 and 5 bits
// for 16 to 18 unless others are given, and the items.
void PutDynamicHeader(BitWriter* w, uint32_t length_codes, uint32_t distance_codes,
                      const std::vector<LengthItem>& items,
                      std::vector<uint32_t> code_lengths = {}) {
  static const uint32_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  if (code_lengths.empty()) {
    code_lengths.assign(19, 4);
    code_lengths[16] = code_lengths[17] = code_lengths[18] = 5;
    code_lengths[14] = code_lengths[15] = 5;
    code_lengths[13] = 5;  // 13 of 4 bits and 6 of 5: complete
  }
  std::vector<uint32_t> codes = CanonicalCodes(code_lengths);
  w->Put(length_codes - 257, 5);
  w->Put(distance_codes - 1, 5);
  w->Put(19 - 4, 4);
  for (uint32_t k = 0; k < 19; ++k) w->Put(code_lengths[kOrder[k]], 3);
  for (const LengthItem& item : items) {
    w->PutCode(codes[item.symbol], code_lengths[item.symbol]);
    w->Put(item.extra, item.extra_bits);
  }
}

std::vector<LengthItem> Plain(const std::vector<uint32_t>& lengths) {
  std::vector<LengthItem> items;
  for (uint32_t l : lengths) items.push_back({l, 0, 0});
  return items;
}

// A dynamic block with the given code lengths, then the symbols (each a
// length symbol, or a distance symbol after a length, with their extra
// bits written as given).
struct Symbol {
  bool distance;
  uint32_t value, extra, extra_bits;
};

Bytes DynamicStream(const std::vector<uint32_t>& length_lengths,
                    const std::vector<uint32_t>& distance_lengths,
                    const std::vector<Symbol>& symbols, const Bytes& meant) {
  BitWriter w;
  w.Put(1, 1);
  w.Put(2, 2);
  std::vector<uint32_t> all = length_lengths;
  all.insert(all.end(), distance_lengths.begin(), distance_lengths.end());
  PutDynamicHeader(&w, static_cast<uint32_t>(length_lengths.size()),
                   static_cast<uint32_t>(distance_lengths.size()), Plain(all));
  std::vector<uint32_t> length_codes = CanonicalCodes(length_lengths);
  std::vector<uint32_t> distance_codes = CanonicalCodes(distance_lengths);
  for (const Symbol& s : symbols) {
    if (s.distance) w.PutCode(distance_codes[s.value], distance_lengths[s.value]);
    else w.PutCode(length_codes[s.value], length_lengths[s.value]);
    w.Put(s.extra, s.extra_bits);
  }
  return Wrapped(w, meant);
}

// Lengths of a complete code over 258 length symbols: literals 0 to 255
// of 8 bits but 'A' and 'B' of 9, the end code and symbol 257 of 9 bits.
std::vector<uint32_t> LengthLengths(uint32_t symbols = 258) {
  std::vector<uint32_t> lengths(symbols, 0);
  for (uint32_t s = 0; s < 256; ++s) lengths[s] = 8;
  lengths['A'] = lengths['B'] = 9;
  lengths[256] = lengths[257] = 9;
  return lengths;
}

struct HandCase {
  const char* what;
  Bytes stream;
  uint32_t size;
  bool inflates;
};

std::vector<HandCase> HandCases() {
  std::vector<HandCase> cases;
  Bytes abc = {'a', 'b', 'c'};
  {
    BitWriter w;  // a stored block
    w.Put(1, 1);
    w.Put(0, 2);
    w.Put(0, 5);
    w.Put(3, 16);
    w.Put(0xFFFC, 16);
    for (uint8_t b : abc) w.Put(b, 8);
    cases.push_back({"stored", Wrapped(w, abc), 3, true});
    Bytes bad = Wrapped(w, abc);
    bad[5] ^= 1;  // the length's complement
    cases.push_back({"stored, length and complement differ", bad, 3, false});
    Bytes trailing = Wrapped(w, abc);
    trailing.push_back(0x55);
    cases.push_back({"stored, a byte after the checksum", trailing, 3, true});
    Bytes wrong_sum = Wrapped(w, abc);
    wrong_sum.back() ^= 0x80;
    cases.push_back({"stored, a wrong checksum", wrong_sum, 3, false});
    Bytes dictionary = Wrapped(w, abc);
    dictionary[0] = 0x78;
    dictionary[1] = 0x20 | (31 - (0x7820 % 31));
    cases.push_back({"a preset dictionary asked for", dictionary, 3, false});
    Bytes big_window = Wrapped(w, abc);
    big_window[0] = 0x88;
    big_window[1] = static_cast<uint8_t>(31 - (0x8800 % 31));
    cases.push_back({"a window of 64 KB", big_window, 3, false});
    Bytes check = Wrapped(w, abc);
    check[1] ^= 1;
    cases.push_back({"a header that fails its check", check, 3, false});
  }
  {
    BitWriter w;
    w.Put(1, 1);
    w.Put(3, 2);
    w.Put(0, 16);
    cases.push_back({"block type 3", Wrapped(w, {}), 0, false});
  }
  Bytes aaaa(9, 'a');
  for (uint32_t bad_symbol : {286u, 287u}) {
    BitWriter w;  // a fixed block: 'a', then a length symbol that is none
    w.Put(1, 1);
    w.Put(1, 2);
    PutFixed(&w, 'a');
    PutFixed(&w, bad_symbol);
    w.Put(0, 5);
    PutFixed(&w, 256);
    cases.push_back({"fixed, length symbol 286 or 287", Wrapped(w, aaaa), 9, false});
  }
  for (uint32_t distance_symbol : {0u, 1u, 30u, 31u}) {
    BitWriter w;  // 'a', then 8 more from a distance of 1 or 2, or 30 and 31
    w.Put(1, 1);
    w.Put(1, 2);
    PutFixed(&w, 'a');
    PutFixed(&w, 262);  // length 8
    w.PutCode(distance_symbol, 5);
    PutFixed(&w, 256);
    cases.push_back({"fixed, distance symbol 0, 1 (too far), 30 or 31", Wrapped(w, aaaa), 9,
                     distance_symbol == 0});
  }
  {
    // A match from a byte before the output's start, early in a stream
    // long enough to be read the fast way, with the checksum of what it
    // would give if that byte (a zero here) were taken: in a fixed block
    // (length and distance apart) and a dynamic one (joined).
    Bytes tail(40, 'z');
    Bytes meant = {'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a'};
    meant.insert(meant.end(), tail.begin(), tail.end());
    BitWriter w;
    w.Put(1, 1);
    w.Put(1, 2);
    PutFixed(&w, 'a');
    PutFixed(&w, 262);
    w.PutCode(1, 5);
    for (uint8_t b : tail) PutFixed(&w, b);
    PutFixed(&w, 256);
    cases.push_back({"fixed, a match from before the start", Wrapped(w, meant),
                     static_cast<uint32_t>(meant.size()), false});
    std::vector<Symbol> far = {{false, 'a', 0, 0}, {false, 257, 0, 0}, {true, 1, 0, 0}};
    for (uint8_t b : tail) far.push_back({false, b, 0, 0});
    far.push_back({false, 256, 0, 0});
    Bytes joined = {'a', 0, 'a', 0};
    joined.insert(joined.end(), tail.begin(), tail.end());
    cases.push_back({"dynamic, a match from before the start",
                     DynamicStream(LengthLengths(), {1, 1}, far, joined),
                     static_cast<uint32_t>(joined.size()), false});
  }
  {
    // Symbol 284 with all its extra bits: 227 + 31 = 258, as 285 would.
    Bytes long_run(259, 'x');
    BitWriter w;
    w.Put(1, 1);
    w.Put(1, 2);
    PutFixed(&w, 'x');
    PutFixed(&w, 284);
    w.Put(31, 5);
    w.PutCode(0, 5);
    PutFixed(&w, 256);
    cases.push_back({"length symbol 284 with 31", Wrapped(w, long_run), 259, true});
  }
  Bytes ab = {'a', 'b'};
  std::vector<Symbol> a_b_end = {{false, 'a', 0, 0}, {false, 'b', 0, 0}, {false, 256, 0, 0}};
  cases.push_back({"dynamic", DynamicStream(LengthLengths(), {1, 1}, a_b_end, ab), 2, true});
  // The distance code may be empty, or one codeword of one bit.
  cases.push_back({"dynamic, no distance codes", DynamicStream(LengthLengths(), {0}, a_b_end, ab),
                   2, true});
  Bytes aaa = {'a', 'a', 'a', 'a'};
  std::vector<Symbol> a_match = {{false, 'a', 0, 0}, {false, 257, 0, 0}, {true, 0, 0, 0},
                                 {false, 256, 0, 0}};
  cases.push_back({"dynamic, one distance codeword", DynamicStream(LengthLengths(), {1}, a_match,
                                                                   aaa),
                   4, true});
  {
    // The unused codeword of the one-codeword distance code: symbol 1 has
    // no codeword, and the bit written as its extra is that codeword.
    std::vector<Symbol> unused = {{false, 'a', 0, 0}, {false, 257, 0, 0}, {true, 1, 1, 1},
                                  {false, 256, 0, 0}};
    Bytes stream = DynamicStream(LengthLengths(), {1, 0}, unused, aaa);
    cases.push_back({"dynamic, the one distance codeword's unused other", stream, 4, false});
  }
  {
    std::vector<uint32_t> incomplete = LengthLengths();
    incomplete['A'] = 0;
    cases.push_back({"dynamic, incomplete length code",
                     DynamicStream(incomplete, {1, 1}, a_b_end, ab), 2, false});
    std::vector<uint32_t> over = LengthLengths();
    over['A'] = 8;
    cases.push_back({"dynamic, over-subscribed length code",
                     DynamicStream(over, {1, 1}, a_b_end, ab), 2, false});
    cases.push_back({"dynamic, over-subscribed distance code",
                     DynamicStream(LengthLengths(), {1, 1, 1}, a_b_end, ab), 2, false});
    cases.push_back({"dynamic, incomplete distance code of two bits",
                     DynamicStream(LengthLengths(), {2, 2, 2}, a_b_end, ab), 2, false});
    std::vector<uint32_t> no_end = LengthLengths();
    no_end[256] = 0;
    no_end['A'] = 8;
    cases.push_back({"dynamic, no end code", DynamicStream(no_end, {1, 1}, a_b_end, ab), 2, false});
    // 287 length codes, a complete code over them.
    std::vector<uint32_t> too_many(287, 0);
    for (uint32_t s = 0; s < 256; ++s) too_many[s] = 8;
    too_many['A'] = too_many['B'] = 9;
    too_many[256] = too_many[286] = 9;
    cases.push_back({"dynamic, 287 length codes",
                     DynamicStream(too_many, {1, 1}, a_b_end, ab), 2, false});
    cases.push_back({"dynamic, 31 distance codes",
                     DynamicStream(LengthLengths(), std::vector<uint32_t>(31, 5), a_b_end, ab), 2,
                     false});
  }
  {
    // The code-length code's repeats: 16 first, and a repeat past the end.
    std::vector<uint32_t> lengths = LengthLengths();
    for (bool first : {true, false}) {
      BitWriter w;
      w.Put(1, 1);
      w.Put(2, 2);
      std::vector<LengthItem> items;
      if (first) items.push_back({16, 0, 2});
      for (uint32_t l : lengths) items.push_back({l, 0, 0});
      items.push_back({1, 0, 0});
      if (!first) items.push_back({16, 3, 2});  // the one distance length, 6 more times
      PutDynamicHeader(&w, 258, 1, items);
      cases.push_back({first ? "dynamic, repeat of no length" : "dynamic, repeat past the end",
                       Wrapped(w, ab), 2, false});
    }
    // A code-length code of one codeword: incomplete, which may not be.
    BitWriter w;
    w.Put(1, 1);
    w.Put(2, 2);
    std::vector<uint32_t> one(19, 0);
    one[8] = 1;
    PutDynamicHeader(&w, 257, 1, {}, one);
    cases.push_back({"dynamic, code-length code of one codeword", Wrapped(w, {}), 0, false});
  }
  // A fuzzer's find: with slack the block goes the fast way to its end
  // code, whose turn's refill leaves less than the fast way's input ahead;
  // the end must still end the block, not send the careful way on to
  // decode past it.
  Bytes short_header = {
      0x18, 0xd3, 0x6d, 0x8b, 0xcb, 0x0d, 0x80, 0x30, 0x0c, 0x43, 0x5f, 0xa4, 0xee, 0x41, 0x37,
      0x21, 0x4b, 0xc0, 0x12, 0x9c, 0x39, 0x37, 0xf3, 0xd0, 0x79, 0x58, 0x82, 0x0e, 0x11, 0x0e,
      0x7c, 0x54, 0x4a, 0x2d, 0x45, 0x56, 0xec, 0x67, 0x71, 0x03, 0xc0, 0x71, 0x23, 0xc9, 0x34,
      0x19, 0x40, 0x02, 0x4c, 0xdc, 0x50, 0x20, 0x85, 0x79, 0xbf, 0x20, 0xd9, 0x16, 0x05, 0x50,
      0x60, 0xbc, 0x5d, 0xdf, 0xb6, 0x96, 0xb8, 0x11, 0x6b, 0x32, 0xe4, 0xa2, 0x1f, 0x22, 0xe4,
      0xa3, 0x0d, 0x1a, 0x42, 0xf6, 0x35, 0x02, 0xc4, 0xea, 0x86, 0xe6, 0x8f, 0xbf, 0x55, 0x4f,
      0x21, 0x17, 0xc5, 0x01, 0xe9, 0x94, 0x4f, 0x7e, 0x02, 0x0e, 0x0f, 0x1e, 0xa4, 0xcc, 0x4e,
      0x3e, 0x8b, 0x00, 0x00, 0x00, 0x25, 0x74, 0x45, 0x58, 0x74, 0x64, 0x61, 0x74, 0x65};
  cases.push_back({"a block's first codeword past the bits its header left", short_header, 266,
                   true});
  return cases;
}

TEST(ZlibWholeInflate, HandMadeStreams) {
  for (const HandCase& c : HandCases()) {
    EXPECT_EQ(Agrees(c.stream, c.size, c.what), c.inflates) << c.what;
  }
}

TEST(ZlibWholeInflate, CutAndDamagedStreams) {
  // Cut anywhere, a stream is short of bits or of its checksum; every
  // bit flipped, the verdict and bytes must still be the others'.
  std::vector<std::pair<std::string, Bytes>> streams;
  Bytes raw;
  for (uint32_t i = 0; i < 600; ++i) raw.push_back(static_cast<uint8_t>((i * 7) % 13 + (i / 50)));
  streams.push_back({"level 9", Compressed(raw, 9, Z_DEFAULT_STRATEGY)});
  streams.push_back({"fixed", Compressed(raw, 6, Z_FIXED)});
  streams.push_back({"stored", Compressed(Bytes(raw.begin(), raw.begin() + 40), 0,
                                          Z_DEFAULT_STRATEGY)});
  for (const auto& named : streams) {
    const Bytes& stream = named.second;
    uint32_t size = named.first == "stored" ? 40 : static_cast<uint32_t>(raw.size());
    for (size_t cut = 0; cut < stream.size(); ++cut) {
      Bytes shorter(stream.begin(), stream.begin() + cut);
      EXPECT_FALSE(Agrees(shorter, size, named.first + " cut at " + std::to_string(cut)));
    }
    for (size_t bit = 0; bit < stream.size() * 8; ++bit) {
      Bytes damaged = stream;
      damaged[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
      Agrees(damaged, size, named.first + " bit " + std::to_string(bit) + " flipped");
    }
  }
}

}  // namespace
