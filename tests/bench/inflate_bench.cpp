// Times the whole-stream inflates on the image data of PNG files or of
// the PNG entries of icon files: ours (the Linux build's) and libdeflate's,
// alternately, each stream into a room of exactly its size plus the slack
// the Linux build gives ours, and ours once more on the calling thread
// alone (which differs for a stream big enough for two threads). Prints per
// stream its sizes, the median of 15 batches of each, in microseconds per
// inflate, and whether ours took the second thread's part:
//
//   inflate_bench FILE...
//
// Every stream is checked first: both must inflate it to the same bytes.
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png/zlib_whole_inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t BigEndian32(const uint8_t* at) {
  return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// The image data of every PNG in the file (a PNG, or an icon file whose
// entries hold PNGs), each joined from its IDAT chunks.
std::vector<Bytes> ImageStreams(const Bytes& file) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Bytes> streams;
  for (size_t start = 0; start + 8 <= file.size(); ++start) {
    if (memcmp(&file[start], kSignature, 8) != 0) continue;
    Bytes stream;
    size_t at = start + 8;
    while (at + 12 <= file.size()) {
      uint32_t length = BigEndian32(&file[at]);
      if (length > file.size() - at - 12) break;
      if (memcmp(&file[at + 4], "IDAT", 4) == 0)
        stream.insert(stream.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
      if (memcmp(&file[at + 4], "IEND", 4) == 0) break;
      at += 12 + length;
    }
    if (!stream.empty()) streams.push_back(stream);
    start = at;
  }
  return streams;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  int status = 0;
  for (int a = 1; a < argc; ++a) {
    Bytes file;
    FILE* handle = fopen(argv[a], "rb");
    if (handle == nullptr) {
      fprintf(stderr, "inflate_bench: cannot open %s\n", argv[a]);
      return 2;
    }
    int c;
    while ((c = fgetc(handle)) != EOF) file.push_back(static_cast<uint8_t>(c));
    fclose(handle);
    for (const Bytes& stream : ImageStreams(file)) {
      // The size it gives, as libdeflate finds it in a room large enough.
      Bytes theirs(1u << 24);
      size_t taken = 0, size = 0;
      if (libdeflate_zlib_decompress_ex(decompressor, stream.data(), stream.size(),
                                        theirs.data(), theirs.size(), &taken,
                                        &size) != LIBDEFLATE_SUCCESS) {
        printf("%s: a stream libdeflate does not inflate\n", argv[a]);
        status = 1;
        continue;
      }
      theirs.resize(size);
      uint32_t in_bytes = static_cast<uint32_t>(stream.size());
      uint32_t out_bytes = static_cast<uint32_t>(size);
      Bytes ours(out_bytes + kZlibWholeSlackBytes);
      if (!InflateZlibWholeInRoom(stream.data(), in_bytes, ours.data(), out_bytes,
                                  static_cast<uint32_t>(ours.size())) ||
          memcmp(ours.data(), theirs.data(), out_bytes) != 0) {
        printf("%s: the inflates differ\n", argv[a]);
        status = 1;
        continue;
      }
      // Batches of about 20 ms each.
      int rounds = std::max(1, static_cast<int>(20000000 / (out_bytes * 2 + 20000)));
      bool split = false;
      std::vector<double> own_times, alone_times, their_times;
      for (int batch = 0; batch < 15; ++batch) {
        SetZlibWholeSplitting(false);
        auto alone = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
          InflateZlibWholeInRoom(stream.data(), in_bytes, ours.data(), out_bytes,
                                 static_cast<uint32_t>(ours.size()));
        SetZlibWholeSplitting(true);
        auto start = std::chrono::steady_clock::now();
        alone_times.push_back(std::chrono::duration<double, std::micro>(start - alone).count() /
                              rounds);
        for (int r = 0; r < rounds; ++r)
          InflateZlibWholeInRoom(stream.data(), in_bytes, ours.data(), out_bytes,
                                 static_cast<uint32_t>(ours.size()));
        auto middle = std::chrono::steady_clock::now();
        split = ZlibWholeSplitTaken();
        for (int r = 0; r < rounds; ++r)
          libdeflate_zlib_decompress_ex(decompressor, stream.data(), stream.size(),
                                        theirs.data(), out_bytes, &taken, nullptr);
        auto end = std::chrono::steady_clock::now();
        own_times.push_back(std::chrono::duration<double, std::micro>(middle - start).count() /
                            rounds);
        their_times.push_back(std::chrono::duration<double, std::micro>(end - middle).count() /
                              rounds);
      }
      printf("%s: %u bytes into %u: ours %.2f us (%s), ours on one thread %.2f us, "
             "libdeflate %.2f us\n",
             argv[a], in_bytes, out_bytes, Median(own_times), split ? "split" : "not split",
             Median(alone_times), Median(their_times));
    }
  }
  libdeflate_free_decompressor(decompressor);
  return status;
}
