// The whole-stream inflate of big streams, which a second thread helps
// with: every stream must give what the calling thread alone gives and
// what libdeflate gives, bytes and verdict, whether the second thread's
// part is taken or not. Its block start is also forced where blocks do
// start (found through zlib's block-by-block inflate), where they do not,
// and nowhere.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <sched.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png/zlib_whole_inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Verdict {
  bool ok;
  Bytes out;
  bool split;
};

Verdict Ours(const Bytes& in, uint32_t size, bool splitting) {
  SetZlibWholeSplitting(splitting);
  Bytes room(size + kZlibWholeSlackBytes);
  bool ok = InflateZlibWholeInRoom(in.data(), static_cast<uint32_t>(in.size()), room.data(), size,
                                   static_cast<uint32_t>(room.size()));
  bool split = ZlibWholeSplitTaken();
  SetZlibWholeSplitting(true);
  room.resize(size);
  return {ok, room, split};
}

// Ours on two threads, a few times over where the second thread's part
// was not taken: the first stream meets a worker still starting, and a
// loaded machine may let the calling thread pass the block start before
// the worker finds it. Each try must agree with the first.
Verdict OursSplit(const Bytes& in, uint32_t size) {
  Verdict first = Ours(in, size, true);
  for (int attempt = 0; attempt < 8 && !first.split; ++attempt) {
    Verdict again = Ours(in, size, true);
    EXPECT_EQ(again.ok, first.ok);
    EXPECT_TRUE(again.out == first.out || !first.ok);
    if (again.split) return again;
  }
  return first;
}

bool Libdeflate(const Bytes& in, uint32_t size, Bytes* out) {
  static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  out->assign(size, 0);
  size_t taken = 0;
  return libdeflate_zlib_decompress_ex(decompressor, in.data(), in.size(), out->data(), size,
                                       &taken, nullptr) == LIBDEFLATE_SUCCESS;
}

// The two-thread verdict against the one-thread one, and against
// libdeflate's for a sound stream. Whether the second thread's part was
// taken.
bool ExpectSame(const Bytes& in, uint32_t size, const std::string& what) {
  Verdict split = OursSplit(in, size);
  Verdict alone = Ours(in, size, false);
  EXPECT_FALSE(alone.split) << what;
  EXPECT_EQ(split.ok, alone.ok) << what;
  if (split.ok && alone.ok) {
    EXPECT_TRUE(split.out == alone.out) << what << ": the bytes";
  }
  Bytes reference;
  bool reference_ok = Libdeflate(in, size, &reference);
  if (alone.ok || reference_ok) {
    EXPECT_EQ(alone.ok, reference_ok) << what << ": libdeflate's verdict";
    if (alone.ok && reference_ok) {
      EXPECT_TRUE(alone.out == reference) << what << ": libdeflate";
    }
  }
  return split.split;
}

uint32_t g_seed = 2027;
uint8_t Next() {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<uint8_t>(g_seed >> 16);
}
uint32_t NextBelow(uint32_t bound) {
  uint32_t value = (uint32_t{Next()} << 16) | (uint32_t{Next()} << 8) | Next();
  return value % bound;
}

// Noise with short copies from every distance up to 32 KB in turn, so
// that matches of each distance cross any block start.
Bytes NoiseWithCopies(uint32_t size) {
  Bytes out(size);
  uint32_t distance = 1;
  for (uint32_t i = 0; i < size;) {
    uint32_t gap = 40 + NextBelow(80);
    for (uint32_t k = 0; k < gap && i < size; ++k) out[i++] = Next();
    uint32_t back = distance <= i ? distance : i;
    uint32_t length = 3 + NextBelow(20);
    for (uint32_t k = 0; k < length && i < size && back > 0; ++k, ++i) out[i] = out[i - back];
    distance = distance >= 32768 ? 1 : distance * 3 / 2 + 1;
    if (distance > 32768) distance = 32768;
  }
  return out;
}

// Rows of a noisy picture: each byte the one a row above plus a little.
Bytes NoisyImage(uint32_t size) {
  Bytes out(size);
  const uint32_t row = 1025;
  for (uint32_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>((i >= row ? out[i - row] : 128) + (Next() & 7) - 3);
  return out;
}

Bytes Text(uint32_t size) {
  static const char* kWords[] = {"the ", "icon ", "library ", "record ", "screen ", "menu ",
                                 "shell ", "of ", "a ", "picture ", "and ", "question\n"};
  Bytes out;
  while (out.size() < size) {
    const char* word = kWords[NextBelow(12)];
    out.insert(out.end(), word, word + strlen(word));
  }
  out.resize(size);
  return out;
}

// zlib's stream of raw; with mixed, a stored stretch and a fixed one
// among the dynamic blocks, by changing the parameters mid-stream.
Bytes Compressed(const Bytes& raw, int level, int strategy, bool mixed) {
  z_stream z = {};
  deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
  Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())) + 4096);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  size_t at = 0;
  auto feed = [&](size_t bytes, int flush) {
    z.next_in = const_cast<Bytef*>(raw.data() + at);
    z.avail_in = static_cast<uInt>(bytes);
    deflate(&z, flush);
    at += bytes;
  };
  if (mixed) {
    size_t part = raw.size() / 5;
    feed(part, Z_NO_FLUSH);
    deflateParams(&z, 0, strategy);
    feed(part, Z_NO_FLUSH);
    deflateParams(&z, level, Z_FIXED);
    feed(part, Z_NO_FLUSH);
    deflateParams(&z, level, strategy);
  }
  feed(raw.size() - at, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Where the stream's blocks start, in bits from its first byte, as
// zlib's inflate stops at each.
std::vector<int64_t> BlockStarts(const Bytes& stream, uint32_t size) {
  std::vector<int64_t> starts;
  z_stream z = {};
  inflateInit(&z);
  Bytes out(size + 1);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  for (;;) {
    int result = inflate(&z, Z_BLOCK);
    if (result != Z_OK) break;
    if ((z.data_type & 128) && !(z.data_type & 64))
      starts.push_back(static_cast<int64_t>(z.total_in) * 8 - (z.data_type & 7));
  }
  inflateEnd(&z);
  return starts;
}

struct Sample {
  std::string name;
  Bytes raw;
};

std::vector<Sample> Samples() {
  return {{"noise with copies 256 KB", NoiseWithCopies(262400)},
          {"noise with copies 1 MB", NoiseWithCopies(1 << 20)},
          {"noisy image 384 KB", NoisyImage(393216)},
          {"text 128 KB", Text(131072)},
          {"text 1 MB", Text(1 << 20)}};
}

TEST(ZlibSplitInflate, BigStreamsOfLevelsStrategiesAndMixedBlocks) {
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE};
  int split = 0;
  for (const Sample& sample : Samples()) {
    for (int level : {1, 6, 9}) {
      for (int strategy : strategies) {
        for (bool mixed : {false, true}) {
          Bytes stream = Compressed(sample.raw, level, strategy, mixed);
          std::string what = sample.name + " level " + std::to_string(level) + " strategy " +
                             std::to_string(strategy) + (mixed ? " mixed" : "");
          uint32_t size = static_cast<uint32_t>(sample.raw.size());
          if (ExpectSame(stream, size, what)) split += 1;
          Verdict short_one = Ours(stream, size - 1, true);
          Verdict long_one = Ours(stream, size + 1, true);
          EXPECT_FALSE(short_one.ok) << what << ", a byte short";
          EXPECT_FALSE(long_one.ok) << what << ", a byte over";
        }
      }
    }
  }
  // The streams that hardly compress are what the second thread is for;
  // a process held to one processor keeps to one thread.
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  if (CPU_COUNT(&set) >= 2) {
    EXPECT_GT(split, 10);
  } else {
    EXPECT_EQ(split, 0);
  }
}

TEST(ZlibSplitInflate, ForcedStartsTrueFalseAndNone) {
  int streams = 0;
  for (const Sample& sample : Samples()) {
    for (bool mixed : {false, true}) {
      Bytes stream = Compressed(sample.raw, 6, Z_DEFAULT_STRATEGY, mixed);
      uint32_t size = static_cast<uint32_t>(sample.raw.size());
      std::vector<int64_t> starts = BlockStarts(stream, size);
      // A stream of one block, or small enough to go on one thread, has
      // no start to force.
      if (starts.size() < 3 || stream.size() < 32768) continue;
      streams += 1;
      std::string what = sample.name + (mixed ? " mixed" : "");
      // Every true start after the first: the worker's part is taken.
      for (size_t k = 1; k < starts.size(); ++k) {
        SetZlibWholeSplitAtForTests(starts[k]);
        EXPECT_TRUE(ExpectSame(stream, size, what + " at block start " + std::to_string(k)))
            << what << " at " << starts[k];
      }
      int64_t middle = (starts[0] + starts[1]) / 2;
      int64_t end = static_cast<int64_t>(stream.size()) * 8;
      for (int64_t at : {starts[1] - 1, starts[1] + 1, middle, int64_t{0}, end - 32, end,
                         end + 100}) {
        SetZlibWholeSplitAtForTests(at);
        EXPECT_FALSE(ExpectSame(stream, size, what + " at " + std::to_string(at)));
      }
      SetZlibWholeSplitAtForTests(kZlibSplitNone);
      EXPECT_FALSE(ExpectSame(stream, size, what + " with none"));
      SetZlibWholeSplitAtForTests(kZlibSplitLook);
    }
  }
  EXPECT_GE(streams, 6);
}

TEST(ZlibSplitInflate, DamagedAndCutStreams) {
  Bytes raw = NoiseWithCopies(400000);
  Bytes stream = Compressed(raw, 6, Z_DEFAULT_STRATEGY, false);
  uint32_t size = static_cast<uint32_t>(raw.size());
  std::vector<int64_t> starts = BlockStarts(stream, size);
  ASSERT_GE(starts.size(), 4u);
  size_t n = stream.size();
  // Damage before the worker's start, just after it, far after it and in
  // the checksum; with the start looked for and forced at a true one.
  std::vector<size_t> spots = {n / 4, static_cast<size_t>(starts[2] / 8 + 3), n * 3 / 4, n - 10,
                               n - 2};
  for (int64_t forced : {kZlibSplitLook, starts[2]}) {
    SetZlibWholeSplitAtForTests(forced);
    for (size_t spot : spots) {
      for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
        Bytes damaged = stream;
        damaged[spot] ^= flip;
        ExpectSame(damaged, size, "flipped at " + std::to_string(spot));
      }
    }
    for (size_t cut : {n / 2, n * 3 / 4, n - 5, n - 1}) {
      Bytes short_stream(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(cut));
      Verdict verdict = OursSplit(short_stream, size);
      EXPECT_FALSE(verdict.ok) << "cut at " << cut;
    }
    // Bytes after the checksum are left alone.
    Bytes longer = stream;
    longer.insert(longer.end(), 100, 0xAA);
    ExpectSame(longer, size, "with bytes after it");
  }
  SetZlibWholeSplitAtForTests(kZlibSplitLook);
}

// A block the worker decodes soundly whose matches reach further back
// than the blocks before it give: a stored block of 30 000 bytes, then a
// stream written with a preset dictionary of 32 KB that it copies from.
// The calling thread alone finds a distance before the output's start;
// with the worker forced to the second block's start, its part must not
// hide that.
TEST(ZlibSplitInflate, AMatchBeforeTheOutputsStartIsDamageOnBothWays) {
  Bytes dictionary = NoiseWithCopies(32768);
  Bytes tail(200000);
  for (uint32_t i = 0; i < tail.size(); ++i) tail[i] = i < 32768 ? dictionary[i] : Next();
  z_stream z = {};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
  Bytes raw_deflate(deflateBound(&z, static_cast<uLong>(tail.size())) + 64);
  z.next_in = tail.data();
  z.avail_in = static_cast<uInt>(tail.size());
  z.next_out = raw_deflate.data();
  z.avail_out = static_cast<uInt>(raw_deflate.size());
  deflate(&z, Z_FINISH);
  raw_deflate.resize(z.total_out);
  deflateEnd(&z);

  const uint32_t kStored = 30000;
  Bytes stream = {0x78,
                  0x01,
                  0x00,
                  static_cast<uint8_t>(kStored),
                  static_cast<uint8_t>(kStored >> 8),
                  static_cast<uint8_t>(~kStored),
                  static_cast<uint8_t>(~kStored >> 8)};
  Bytes whole(kStored, 7);
  stream.insert(stream.end(), whole.begin(), whole.end());
  stream.insert(stream.end(), raw_deflate.begin(), raw_deflate.end());
  whole.insert(whole.end(), tail.begin(), tail.end());
  uint32_t sum = static_cast<uint32_t>(adler32(1, whole.data(), static_cast<uInt>(whole.size())));
  for (int shift : {24, 16, 8, 0}) stream.push_back(static_cast<uint8_t>(sum >> shift));
  uint32_t size = static_cast<uint32_t>(whole.size());

  SetZlibWholeSplitAtForTests((7 + kStored) * 8);
  EXPECT_FALSE(ExpectSame(stream, size, "reaching before the start"));
  EXPECT_FALSE(Ours(stream, size, false).ok);
  SetZlibWholeSplitAtForTests(kZlibSplitLook);
}

}  // namespace
