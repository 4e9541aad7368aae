#include "pixtak/icon_file.h"
#include "pixtak/import_icon_file.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(PaddedRowBytes, FillsRowsToWordsAndRefusesWhatWouldOverflow) {
  struct Case {
    int32_t width, bits, bytes;
  } cases[] = {
      {1, 1, 4},   {32, 1, 4},   {33, 1, 8},    {7, 4, 4},    {9, 4, 8},
      {5, 8, 8},   {7, 16, 16},  {5, 24, 16},   {256, 32, 1024},
      {kWidestPaddedRow, 32, kWidestPaddedRow * 4},
      {0, 8, 0},   {-4, 8, 0},   {kWidestPaddedRow + 1, 1, 0}, {4, 0, 0}, {4, 33, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaddedRowBytes(c.width, c.bits), c.bytes) << c.width << " x " << c.bits;
}

class ReaderTest : public TempDirTest {
 protected:
  // Writes the bytes to "test.ico" and reads its directory; *file is left
  // open on success.
  bool OpenIcon(const std::vector<uint8_t>& bytes, FILE** file, ICONDIR* dir,
                std::string* out) {
    EXPECT_TRUE(WriteFileBytes("test.ico", bytes));
    ::testing::internal::CaptureStdout();
    IconReadResult result = ReadIconDirectory("test.ico", file, dir);
    WriteReadFailure(result, "test.ico", &image_);
    bool ok = result == kIconRead;
    *out = ::testing::internal::GetCapturedStdout();
    return ok;
  }

  bool ReadImage(FILE* file, int16_t index, std::string* out) {
    ::testing::internal::CaptureStdout();
    IconReadResult result = ReadIconImage(file, index, &image_);
    WriteReadFailure(result, "test.ico", &image_);
    bool ok = result == kIconRead;
    *out = ::testing::internal::GetCapturedStdout();
    return ok;
  }

  IconImage image_;
};

struct CountCase {
  int width, height, bits;
  int colours, xor_count, and_count;
};

// Rows are stored filled to whole 32-bit words; these are the stored sizes.
const CountCase kCountCases[] = {
    {16, 16, 4, 16, 128, 64},   {16, 16, 8, 256, 256, 64},  {16, 16, 1, 2, 64, 64},
    {24, 24, 1, 2, 96, 96},     {24, 24, 4, 16, 288, 96},   {24, 24, 8, 256, 576, 96},
    {32, 32, 1, 2, 128, 128},   {32, 32, 4, 16, 512, 128},  {32, 32, 8, 256, 1024, 128},
    {48, 48, 1, 2, 384, 384},   {48, 48, 4, 16, 1152, 384}, {48, 48, 8, 256, 2304, 384},
    {64, 64, 8, 256, 4096, 512}, {3, 5, 4, 16, 20, 20},
};

TEST_F(ReaderTest, FindsStoredRowsOfEverySupportedImage) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                 std::to_string(c.bits));
    TestImage image = MakeImage(c.width, c.height, c.bits);
    for (size_t n = 0; n < image.pixels.size(); n++) {
      image.pixels[n] = static_cast<uint8_t>(n * 7 + 3);
      image.transparent[n] = (n % 3) == 0;
    }
    std::vector<uint8_t> bytes = WriteIcon({image});
    FILE* file = nullptr;
    ICONDIR dir;
    std::string out;
    ASSERT_TRUE(OpenIcon(bytes, &file, &dir, &out)) << out;
    ASSERT_TRUE(ReadImage(file, 0, &out)) << out;
    fclose(file);
    EXPECT_EQ(out, "");
    EXPECT_EQ(image_.colour_count, c.colours);
    ASSERT_EQ(image_.xor_count, c.xor_count);
    ASSERT_EQ(image_.and_count, c.and_count);
    // The rows are found where they stand: after the directory, its entry,
    // the info header and the colour table.
    int32_t xor_offset = 6 + 16 + 40 + 4 * c.colours;
    EXPECT_EQ(image_.xor_offset, xor_offset);
    EXPECT_EQ(image_.and_offset, xor_offset + c.xor_count);
    EXPECT_EQ(image_.read_position, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(image_.file_size, static_cast<int32_t>(bytes.size()));
  }
}

TEST_F(ReaderTest, DecodesFieldsLittleEndianAndSigned) {
  TestImage image = MakeImage(32, 32, 8);
  image.colours.assign(256, TestColour{0, 0, 0});
  image.colours[200] = TestColour{0x11, 0x22, 0x33};
  std::vector<uint8_t> bytes = WriteIcon({image}, -2);
  // bColorCount, wPlanes, dwBytesInRes of the entry; biSizeImage and
  // biClrImportant of the info header.
  bytes[6 + 2] = 0xFE;
  bytes[6 + 4] = 0xFF;
  bytes[6 + 5] = 0xFF;
  bytes[6 + 8] = 0x01;
  bytes[6 + 9] = 0x02;
  bytes[6 + 10] = 0x03;
  bytes[6 + 11] = 0x84;
  const size_t info = 22;
  bytes[info + 20] = 0;
  bytes[info + 21] = 0;
  bytes[info + 22] = 0;
  bytes[info + 23] = 0x80;
  bytes[info + 36] = 0x78;
  bytes[info + 37] = 0x56;
  bytes[info + 38] = 0x34;
  bytes[info + 39] = 0x12;
  FILE* file = nullptr;
  ICONDIR dir;
  std::string out;
  ASSERT_TRUE(OpenIcon(bytes, &file, &dir, &out)) << out;
  ASSERT_TRUE(ReadImage(file, 0, &out)) << out;
  fclose(file);
  EXPECT_EQ(dir.idType, -2);
  EXPECT_EQ(dir.idCount, 1);
  EXPECT_EQ(image_.entry.bColorCount, 0xFE);
  EXPECT_EQ(image_.entry.wPlanes, -1);
  EXPECT_EQ(image_.entry.dwBytesInRes, static_cast<int32_t>(0x84030201u));
  EXPECT_EQ(image_.entry.dwImageOffset, 22);
  EXPECT_EQ(image_.info.biSizeImage, INT32_MIN);
  EXPECT_EQ(image_.info.biClrImportant, 0x12345678);
  EXPECT_EQ(image_.info.biHeight, 64);
  EXPECT_EQ(image_.colour_table[200].rgbRed, 0x11);
  EXPECT_EQ(image_.colour_table[200].rgbGreen, 0x22);
  EXPECT_EQ(image_.colour_table[200].rgbBlue, 0x33);
}

TEST_F(ReaderTest, ReadsEveryEntryOfALongDirectoryInAnyOrder) {
  // Forty entries: the even ones name a 16x16 image, the odd ones a 32x32
  // image, both stored once after the directory.
  TestImage small = MakeImage(16, 16, 4);
  TestImage large = MakeImage(32, 32, 1);
  std::vector<uint8_t> two = WriteIcon({small, large});
  std::vector<uint8_t> bytes(two.begin(), two.begin() + 6);
  bytes[4] = 40;
  const int32_t shift = 16 * 38;
  for (int k = 0; k < 40; k++) {
    std::vector<uint8_t> entry(two.begin() + 6 + 16 * (k % 2), two.begin() + 22 + 16 * (k % 2));
    int32_t offset = entry[12] + (entry[13] << 8) + shift;
    entry[12] = static_cast<uint8_t>(offset & 0xFF);
    entry[13] = static_cast<uint8_t>(offset >> 8);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  bytes.insert(bytes.end(), two.begin() + 38, two.end());
  FILE* file = nullptr;
  ICONDIR dir;
  std::string out;
  ASSERT_TRUE(OpenIcon(bytes, &file, &dir, &out)) << out;
  for (int16_t i : {39, 1, 38, 0}) {
    ASSERT_TRUE(ReadImage(file, i, &out)) << out;
    EXPECT_EQ(image_.entry.bWidth, (i % 2) ? 32 : 16);
    EXPECT_EQ(image_.info.biBitCount, (i % 2) ? 1 : 4);
  }
  // The stream stands at the read position again, a later image's start.
  EXPECT_EQ(ftell(file), image_.read_position);
  EXPECT_LT(image_.read_position, image_.file_size);
  fclose(file);
}

TEST_F(ReaderTest, ImageWhoseOffsetCannotBeSoughtIsReadOnFromTheDirectory) {
  std::vector<uint8_t> bytes = WriteIcon({MakeImage(16, 16, 4)});
  for (int i = 18; i < 22; i++) bytes[i] = 0xFF;  // dwImageOffset -1
  FILE* file = nullptr;
  ICONDIR dir;
  std::string out;
  ASSERT_TRUE(OpenIcon(bytes, &file, &dir, &out));
  EXPECT_TRUE(ReadImage(file, 0, &out)) << out;
  EXPECT_EQ(image_.entry.dwImageOffset, -1);
  EXPECT_EQ(image_.info.biSize, 40);
  EXPECT_EQ(image_.read_position, static_cast<int32_t>(bytes.size()));
  fclose(file);
}

TEST_F(ReaderTest, DirectoryFailuresAndEmptyDirectories) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
    const char* message;
  };
  std::vector<uint8_t> one = WriteIcon({MakeImage(16, 16, 4)});
  const Case cases[] = {
      {{0, 0, 1, 0, 1}, false, "Cannot read header."},
      {{0, 0, 1, 0, 0, 0}, true, ""},
      {{0, 0, 1, 0, 0xFF, 0xFF, 1, 2, 3}, true, ""},        // idCount -1
      {std::vector<uint8_t>(one.begin(), one.begin() + 21), false, "Cannot read icon entry."},
      {{0, 0, 1, 0, 3, 0}, false, "Cannot read icon entry."},
  };
  for (const Case& c : cases) {
    FILE* file = nullptr;
    ICONDIR dir;
    std::string out;
    EXPECT_EQ(OpenIcon(c.bytes, &file, &dir, &out), c.ok);
    EXPECT_EQ(out, c.message);
    if (c.ok) fclose(file);
  }
  FILE* file = nullptr;
  ICONDIR dir;
  ::testing::internal::CaptureStdout();
  IconReadResult result = ReadIconDirectory("missing dir/none.ico", &file, &dir);
  EXPECT_EQ(result, kIconCannotOpen);
  WriteReadFailure(result, "missing dir/none.ico", &image_);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cannot open icon file missing dir/none.ico.");
}

TEST_F(ReaderTest, RefusesDepthsTheFormulasDoNotCover) {
  struct Case {
    int width, height, bits;
    const char* message;
  };
  const Case cases[] = {
      {32, 32, 0, "Cannot import an image of 0 bits per pixel."},
      {32, 32, 2, "Cannot import an image of 2 bits per pixel."},
      {32, 32, 15, "Cannot import an image of 15 bits per pixel."},
      {32, 32, 48, "Cannot import an image of 48 bits per pixel."},
  };
  for (const Case& c : cases) {
    TestImage image = MakeImage(c.width, c.height, (c.bits == 1 || c.bits == 4) ? c.bits : 8);
    std::vector<uint8_t> bytes = WriteIcon({image});
    bytes[22 + 14] = static_cast<uint8_t>(c.bits);
    FILE* file = nullptr;
    ICONDIR dir;
    std::string out;
    ASSERT_TRUE(OpenIcon(bytes, &file, &dir, &out));
    EXPECT_FALSE(ReadImage(file, 0, &out));
    EXPECT_EQ(out, c.message);
    fclose(file);
  }
}

TEST_F(ReaderTest, AcceptsTheLargestImagesThatFit) {
  for (const CountCase& c : {CountCase{255, 16, 1, 2, 512, 512},
                             CountCase{64, 64, 4, 16, 2048, 512},
                             CountCase{1, 1, 8, 256, 4, 4}}) {
    std::vector<uint8_t> bytes = WriteIcon({MakeImage(c.width, c.height, c.bits)});
    FILE* file = nullptr;
    ICONDIR dir;
    std::string out;
    ASSERT_TRUE(OpenIcon(bytes, &file, &dir, &out));
    EXPECT_TRUE(ReadImage(file, 0, &out)) << out;
    EXPECT_EQ(image_.xor_count, c.xor_count);
    EXPECT_EQ(image_.and_count, c.and_count);
    fclose(file);
  }
}

}  // namespace
