// Buffered streams over the fake DOS: what reaches the files, in which
// pieces, and what the callers are told.
#include "platform/dos/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/dos/fake_dos_calls.h"

namespace {

std::vector<unsigned char> Pattern(size_t length) {
  std::vector<unsigned char> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
  return bytes;
}

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFakeDos(); }
  void TearDown() override { StreamCloseAll(); }
  FakeDos& dos() { return TheFakeDos(); }
};

TEST_F(StreamTest, WrittenBytesReadBackWholeAcrossBufferEdges) {
  for (size_t length : {1u, 511u, 512u, 513u, 1500u, 4099u}) {
    SCOPED_TRACE(length);
    std::vector<unsigned char> data = Pattern(length);
    DosStream* out = StreamOpen("F.BIN", "wb");
    ASSERT_NE(out, nullptr);
    // Pieces of 100 bytes, then the rest, so that pieces straddle the
    // buffer's end.
    size_t done = 0;
    while (done < length) {
      size_t piece = length - done < 100 ? length - done : 100;
      ASSERT_EQ(StreamWrite(data.data() + done, piece, 1, out), 1u);
      done += piece;
    }
    EXPECT_EQ(StreamTell(out), static_cast<long>(length));
    ASSERT_EQ(StreamClose(out), 0);
    EXPECT_EQ(dos().files["F.BIN"], data);

    DosStream* in = StreamOpen("F.BIN", "rb");
    ASSERT_NE(in, nullptr);
    std::vector<unsigned char> back(length + 13, 0xEE);
    size_t whole = length / 13;
    EXPECT_EQ(StreamRead(back.data(), 13, whole + 1, in), whole);
    EXPECT_EQ(0, memcmp(back.data(), data.data(), length));
    EXPECT_EQ(StreamTell(in), static_cast<long>(length));
    EXPECT_EQ(StreamRead(back.data(), 1, 1, in), 0u);
    StreamClose(in);
  }
}

TEST_F(StreamTest, SeekAndTellFollowTheReader) {
  dos().files["F.BIN"] = Pattern(2000);
  DosStream* in = StreamOpen("F.BIN", "rb");
  ASSERT_NE(in, nullptr);
  unsigned char byte = 0;
  unsigned char ten[10];
  ASSERT_EQ(StreamRead(ten, 10, 1, in), 1u);
  EXPECT_EQ(StreamTell(in), 10);
  EXPECT_EQ(StreamSeek(in, 0, SEEK_END), 0);
  EXPECT_EQ(StreamTell(in), 2000);
  EXPECT_EQ(StreamSeek(in, 1500, SEEK_SET), 0);
  ASSERT_EQ(StreamRead(&byte, 1, 1, in), 1u);
  EXPECT_EQ(byte, Pattern(2000)[1500]);
  EXPECT_EQ(StreamTell(in), 1501);
  EXPECT_EQ(StreamSeek(in, -4, SEEK_END), 0);
  EXPECT_EQ(StreamTell(in), 1996);
  // Outside the subset or before the start: refused, position kept.
  EXPECT_EQ(StreamSeek(in, -1, SEEK_SET), -1);
  EXPECT_EQ(StreamSeek(in, 0, SEEK_CUR), -1);
  EXPECT_EQ(StreamTell(in), 1996);
}

// The reader's round trips (an entry, the file's end, back to the image)
// keep the fetched bytes: no DOS read for a return into them, the right
// bytes after the handle was moved, and a read past them from the byte the
// caller is at, not from where the handle stands.
TEST_F(StreamTest, SeeksBackIntoTheBufferKeepItAndReadOnFromTheRightByte) {
  const std::vector<unsigned char> data = Pattern(2000);
  dos().files["F.BIN"] = data;
  DosStream* in = StreamOpen("F.BIN", "rb");
  ASSERT_NE(in, nullptr);
  unsigned char got[600];
  ASSERT_EQ(StreamRead(got, 16, 1, in), 1u);
  const int reads = dos().read_calls;
  const int seeks = dos().seek_calls;
  struct Step {
    long offset;
    int whence;
    size_t length;
    long expect_at;
  };
  const Step steps[] = {
      {300, SEEK_SET, 40, 300},   // forward, in the buffer
      {0, SEEK_END, 0, 2000},     // the end (the handle moves there)
      {6, SEEK_SET, 16, 6},       // back into the buffer
      {512, SEEK_SET, 0, 512},    // the buffer's very end
      {100, SEEK_SET, 412, 100},  // to the buffer's last byte exactly
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expect_at);
    ASSERT_EQ(StreamSeek(in, step.offset, step.whence), 0);
    EXPECT_EQ(StreamTell(in), step.expect_at);
    if (step.length == 0) continue;
    ASSERT_EQ(StreamRead(got, step.length, 1, in), 1u);
    EXPECT_EQ(0, memcmp(got, data.data() + step.expect_at, step.length));
  }
  EXPECT_EQ(dos().read_calls, reads);
  EXPECT_EQ(dos().seek_calls, seeks + 1);
  // After the end's seek the handle stood at 2000: the bytes past the
  // buffer come from 512 on all the same, in the buffer and in one piece
  // straight into the caller's memory.
  ASSERT_EQ(StreamSeek(in, 0, SEEK_END), 0);
  ASSERT_EQ(StreamSeek(in, 500, SEEK_SET), 0);
  ASSERT_EQ(StreamRead(got, 30, 1, in), 1u);
  EXPECT_EQ(0, memcmp(got, data.data() + 500, 30));
  ASSERT_EQ(StreamSeek(in, 0, SEEK_END), 0);
  ASSERT_EQ(StreamSeek(in, 400, SEEK_SET), 0);
  ASSERT_EQ(StreamRead(got, 600, 1, in), 1u);
  EXPECT_EQ(0, memcmp(got, data.data() + 400, 600));
  EXPECT_EQ(StreamTell(in), 1000);
  // Back before the buffer: dropped, read again from there.
  ASSERT_EQ(StreamSeek(in, 10, SEEK_SET), 0);
  ASSERT_EQ(StreamRead(got, 5, 1, in), 1u);
  EXPECT_EQ(0, memcmp(got, data.data() + 10, 5));
  StreamClose(in);
}

TEST_F(StreamTest, ModesCreateEmptyAndAppend) {
  dos().files["OLD.BIN"] = {1, 2, 3};
  DosStream* emptied = StreamOpen("OLD.BIN", "wb");
  ASSERT_NE(emptied, nullptr);
  StreamClose(emptied);
  EXPECT_TRUE(dos().files["OLD.BIN"].empty());

  dos().files["LIB.BIN"] = {1, 2, 3};
  DosStream* appending = StreamOpen("LIB.BIN", "ab");
  ASSERT_NE(appending, nullptr);
  EXPECT_EQ(StreamTell(appending), 3);
  StreamWrite("\x04\x05", 1, 2, appending);
  StreamClose(appending);
  EXPECT_EQ(dos().files["LIB.BIN"], (std::vector<unsigned char>{1, 2, 3, 4, 5}));

  DosStream* created = StreamOpen("NEW.BIN", "ab");
  ASSERT_NE(created, nullptr);
  StreamWrite("x", 1, 1, created);
  StreamClose(created);
  EXPECT_EQ(dos().files["NEW.BIN"], (std::vector<unsigned char>{'x'}));

  // An existing file that will not open for appending is left as it is.
  dos().files["LOCKED.BIN"] = {9, 9};
  dos().unopenable.insert("LOCKED.BIN");
  EXPECT_EQ(StreamOpen("LOCKED.BIN", "ab"), nullptr);
  EXPECT_EQ(dos().files["LOCKED.BIN"], (std::vector<unsigned char>{9, 9}));

  EXPECT_EQ(StreamOpen("MISSING.BIN", "rb"), nullptr);
  for (const char* mode : {"r", "w+", "r+b", "", "rt"}) {
    EXPECT_EQ(StreamOpen("ANY.BIN", mode), nullptr) << mode;
  }
  EXPECT_EQ(dos().files.count("ANY.BIN"), 0u);
  EXPECT_EQ(dos().open_handles, 0);
}

TEST_F(StreamTest, DirectionIsFixedByTheMode) {
  dos().files["F.BIN"] = Pattern(10);
  DosStream* in = StreamOpen("F.BIN", "rb");
  DosStream* out = StreamOpen("G.BIN", "wb");
  unsigned char byte = 0;
  EXPECT_EQ(StreamWrite("x", 1, 1, in), 0u);
  EXPECT_EQ(StreamRead(&byte, 1, 1, out), 0u);
  EXPECT_EQ(dos().files["F.BIN"], Pattern(10));
}

TEST_F(StreamTest, FullTableRefusesWithoutLeakingAHandle) {
  std::vector<DosStream*> open;
  for (int i = kStandardStreams; i < kStreamSlots; ++i) {
    open.push_back(StreamOpen(("F" + std::to_string(i)).c_str(), "wb"));
    ASSERT_NE(open.back(), nullptr);
  }
  EXPECT_EQ(StreamOpen("ONE.MOR", "wb"), nullptr);
  EXPECT_EQ(dos().open_handles, kStreamSlots - kStandardStreams);
  StreamClose(open[2]);
  EXPECT_NE(StreamOpen("ONE.MOR", "wb"), nullptr);
}

TEST_F(StreamTest, FullDiskFailsTheWriteAndTheClose) {
  dos().disk_room = 600;
  DosStream* out = StreamOpen("F.BIN", "wb");
  std::vector<unsigned char> data = Pattern(1000);
  // The first 512 bytes go to the disk; the next buffer comes up short.
  EXPECT_EQ(StreamWrite(data.data(), 1, 1000, out), 1000u);
  EXPECT_EQ(StreamFlush(out), -1);
  EXPECT_EQ(StreamWrite(data.data(), 1, 1, out), 0u);
  EXPECT_EQ(StreamClose(out), -1);
  EXPECT_EQ(dos().files["F.BIN"].size(), 600u);
  EXPECT_EQ(dos().open_handles, 0);
}

TEST_F(StreamTest, CloseAllWritesOutAndClosesEveryFile) {
  DosStream* a = StreamOpen("A.BIN", "wb");
  DosStream* b = StreamOpen("B.BIN", "ab");
  StreamWrite("abc", 1, 3, a);
  StreamWrite("de", 1, 2, b);
  EXPECT_TRUE(dos().files["A.BIN"].empty());
  StreamCloseAll();
  EXPECT_EQ(dos().files["A.BIN"].size(), 3u);
  EXPECT_EQ(dos().files["B.BIN"].size(), 2u);
  EXPECT_EQ(dos().open_handles, 0);
}

TEST_F(StreamTest, StandardOutputTranslatesLineEndsAndWritesEachCall) {
  DosStream* out = &g_stream_table[0];
  StreamPut(out, "Conversie\n\n", 11);
  EXPECT_EQ(dos().write_calls_to_output, 0);
  StreamEndCall(out);
  EXPECT_EQ(dos().write_calls_to_output, 1);
  StreamWrite("a\tb\n", 1, 4, out);
  // A text longer than the buffer, with a line end on the buffer's edge.
  std::string lines(511, 'x');
  lines += "\n\ny";
  StreamWrite(lines.data(), 1, lines.size(), out);
  std::string expected = "Conversie\r\n\r\na\tb\r\n" + std::string(511, 'x') + "\r\n\r\ny";
  EXPECT_EQ(std::string(dos().standard_output.begin(), dos().standard_output.end()),
            expected);
  EXPECT_EQ(StreamClose(out), -1);  // standard output stays open
}

}  // namespace
