// Both PNG decoders, the one over the system's PNG library and the one over
// zlib's inflate alone, against ImageMagick's own decoding of the same
// files, for every colour type and bit depth that convert writes, and their
// refusals of damaged, short and oversized streams.
#include "platform/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/png/png_inflate.h"
#include "tests/image_formats/png_rows_pieces.h"
#include "tests/image_formats/tools.h"

namespace {

struct PngDecoder {
  const char* name;
  int (*decode)(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                PngImageInfo* info);
};

// The inflate decoder with a work room of exactly the size it asks for,
// placed off its alignment, so that the sanitizers see any step past it.
int DecodeInRooms(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                  PngImageInfo* info) {
  std::vector<uint8_t> work(kPngInflateWorkBytes + 3);
  return DecodePngInRooms(data, length, rgba, rgba_room, work.data() + 3, kPngInflateWorkBytes,
                          info);
}

#ifdef PNG_TEST_ROWS
// The row decoder with its own inflate, the source giving a byte a read
// and an odd piece a read.
int DecodeRowsByByte(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                     PngImageInfo* info) {
  return DecodeRowsInPieces(data, length, rgba, rgba_room, info, 1);
}
int DecodeRowsByPiece(const uint8_t* data, int32_t length, uint8_t* rgba, int32_t rgba_room,
                      PngImageInfo* info) {
  return DecodeRowsInPieces(data, length, rgba, rgba_room, info, 333);
}
#endif

const PngDecoder kDecoders[] = {
    {"library", DecodePngImage},
    {"inflate", DecodeInRooms},
#ifdef PNG_TEST_ROWS
    {"rows_by_byte", DecodeRowsByByte},
    {"rows_by_piece", DecodeRowsByPiece},
#endif
};

std::string DecoderName(const ::testing::TestParamInfo<PngDecoder>& param) {
  return param.param.name;
}

struct PngCase {
  const char* name;
  const char* options;  // convert options that pick the stored format
  int bits_per_pixel;   // what the file's header must then say
};

// A 20x13 colour ramp whose alpha falls from opaque at the top to
// transparent at the bottom: odd row lengths and every alpha level.
const char* kSource =
    "-size 20x13 gradient:'#ff8000-#0040c0' "
    "\\( -size 13x20 gradient:white-'rgba(0,0,0,0)' -rotate 90 \\) "
    "-compose CopyOpacity -composite";

const PngCase kCases[] = {
    {"palette_2bit", "-alpha off -colors 2 -define png:bit-depth=1 -define png:color-type=3", 2},
    {"palette_4bit", "-alpha off -colors 16 -define png:bit-depth=4 -define png:color-type=3", 4},
    {"palette_8bit_trns", "-colors 200 PNG8:", 8},
    {"grey_1bit", "-alpha off -colorspace gray -define png:bit-depth=1 -define png:color-type=0", 1},
    {"grey_2bit", "-alpha off -colorspace gray -define png:bit-depth=2 -define png:color-type=0", 2},
    {"grey_4bit", "-alpha off -colorspace gray -define png:bit-depth=4 -define png:color-type=0", 4},
    {"grey_16bit", "-alpha off -colorspace gray -define png:bit-depth=16 -define png:color-type=0", 16},
    {"grey_8bit_trns", "-channel A -threshold 50% +channel -colorspace gray "
                       "-define png:bit-depth=8 -define png:color-type=0", 8},
    {"grey_alpha_8bit", "-colorspace gray -define png:bit-depth=8 -define png:color-type=4", 16},
    {"grey_alpha_16bit", "-colorspace gray -define png:bit-depth=16 -define png:color-type=4", 32},
    {"rgb_8bit", "-alpha off PNG24:", 24},
    {"rgb_16bit", "-alpha off PNG48:", 48},
    {"rgb_8bit_trns", "-channel A -threshold 50% +channel PNG24:", 24},
    {"rgba_8bit", "PNG32:", 32},
    {"rgba_16bit", "PNG64:", 64},
    {"rgba_interlaced", "-interlace PNG PNG32:", 32},
    {"palette_4bit_interlaced", "-alpha off -colors 16 -define png:bit-depth=4 "
                                "-define png:color-type=3 -interlace PNG", 4},
    {"grey_1bit_interlaced", "-alpha off -colorspace gray -define png:bit-depth=1 "
                             "-define png:color-type=0 -interlace PNG", 1},
    {"grey_alpha_16bit_interlaced", "-colorspace gray -define png:bit-depth=16 "
                                    "-define png:color-type=4 -interlace PNG", 32},
};

// Splits "options PREFIX:" into the options and a format prefix for the
// output name.
std::string ConvertCommand(const std::string& options, const std::string& out) {
  std::string opts = options, prefix;
  size_t colon = opts.rfind(':');
  if (colon != std::string::npos && colon + 1 == opts.size()) {
    size_t space = opts.rfind(' ', colon);
    size_t start = space == std::string::npos ? 0 : space + 1;
    prefix = opts.substr(start);
    opts.erase(start);
  }
  return std::string("convert ") + kSource + " " + opts + " " + prefix + "'" + out + "'";
}

class PngDecodeTest : public ::testing::TestWithParam<std::tuple<PngDecoder, PngCase>> {};

TEST_P(PngDecodeTest, MatchesConvertsDecoding) {
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const PngDecoder& decoder = std::get<0>(GetParam());
  const PngCase& png_case = std::get<1>(GetParam());
  ScratchDir dir;
  std::string file = dir.File("image.png");
  ASSERT_TRUE(RunTool(ConvertCommand(png_case.options, file)));
  std::vector<uint8_t> png = ReadBytes(file);
  std::vector<uint8_t> expected = DecodeWithConvert(file, 20, 13);
  ASSERT_FALSE(expected.empty());

  std::vector<uint8_t> rgba(kPngMaxPixelBytes);
  PngImageInfo info;
  ASSERT_EQ(kPngOk, decoder.decode(png.data(), static_cast<int32_t>(png.size()), rgba.data(),
                                   kPngMaxPixelBytes, &info));
  EXPECT_EQ(20, info.width);
  EXPECT_EQ(13, info.height);
  EXPECT_EQ(png_case.bits_per_pixel, info.bits_per_pixel);
  EXPECT_EQ(static_cast<int32_t>(png.size()), info.data_bytes);
  rgba.resize(expected.size());
  EXPECT_EQ(expected, rgba);
}

INSTANTIATE_TEST_SUITE_P(
    EveryColourTypeAndDepth, PngDecodeTest,
    ::testing::Combine(::testing::ValuesIn(kDecoders), ::testing::ValuesIn(kCases)),
    [](const ::testing::TestParamInfo<std::tuple<PngDecoder, PngCase>>& param) {
      return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
    });

// A small valid RGBA PNG, written once by convert, to damage in the cases
// below.
class PngRefusalTest : public ::testing::TestWithParam<PngDecoder> {
 protected:
  void SetUp() override {
    if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    ASSERT_TRUE(RunTool(ConvertCommand("PNG32:", dir_.File("good.png"))));
    png_ = ReadBytes(dir_.File("good.png"));
    ASSERT_GT(png_.size(), 60u);
  }

  int Decode(const std::vector<uint8_t>& bytes, int32_t room = kPngMaxPixelBytes) {
    rgba_.assign(kPngMaxPixelBytes, 0);
    return GetParam().decode(bytes.data(), static_cast<int32_t>(bytes.size()), rgba_.data(),
                             room, &info_);
  }

  // Sets a big-endian word of the IHDR chunk and mends the chunk's CRC, so
  // that only the value lies.
  std::vector<uint8_t> WithHeaderWord(size_t field_offset, uint32_t value) {
    std::vector<uint8_t> bytes = png_;
    for (int i = 0; i < 4; ++i) bytes[16 + field_offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    MendHeaderCrc(&bytes);
    return bytes;
  }

  std::vector<uint8_t> WithHeaderByte(size_t field_offset, uint8_t value) {
    std::vector<uint8_t> bytes = png_;
    bytes[16 + field_offset] = value;
    MendHeaderCrc(&bytes);
    return bytes;
  }

  static void MendHeaderCrc(std::vector<uint8_t>* bytes) {
    uLong crc = crc32(0, bytes->data() + 12, 17);
    for (int i = 0; i < 4; ++i) (*bytes)[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  }

  size_t FindChunk(const char* type) const {
    for (size_t i = 8; i + 8 <= png_.size(); ++i)
      if (memcmp(&png_[i + 4], type, 4) == 0) return i;
    return 0;
  }

  ScratchDir dir_;
  std::vector<uint8_t> png_;
  std::vector<uint8_t> rgba_;
  PngImageInfo info_;
};

TEST_P(PngRefusalTest, HeaderThatLies) {
  EXPECT_EQ(kPngBadHeader, Decode(WithHeaderWord(0, 0))) << "width 0";
  EXPECT_EQ(kPngBadHeader, Decode(WithHeaderWord(4, 0))) << "height 0";
  EXPECT_EQ(kPngBadHeader, Decode(WithHeaderWord(0, 0x80000000u))) << "width past 2^31";
  EXPECT_EQ(kPngBadHeader, Decode(WithHeaderByte(8, 3))) << "bit depth 3";
  EXPECT_EQ(kPngBadHeader, Decode(WithHeaderByte(9, 5))) << "colour type 5";
  EXPECT_EQ(kPngBadHeader, Decode(WithHeaderByte(12, 2))) << "interlace method 2";
  std::vector<uint8_t> renamed = png_;
  renamed[12] = 'X';
  EXPECT_EQ(kPngBadHeader, Decode(renamed)) << "first chunk not IHDR";
  // A size larger than the data: the rows run out inside a stream that
  // is itself whole.
  EXPECT_EQ(kPngCorrupt, Decode(WithHeaderWord(4, 200))) << "height 200 for 13 rows";
  EXPECT_EQ(0, info_.width);
}

TEST_P(PngRefusalTest, ImageLargerThan256) {
  EXPECT_EQ(kPngTooLarge, Decode(WithHeaderWord(0, 257)));
  EXPECT_EQ(kPngTooLarge, Decode(WithHeaderWord(4, 4000)));
}

TEST_P(PngRefusalTest, TruncatedStream) {
  size_t idat = FindChunk("IDAT");
  ASSERT_NE(0u, idat);
  size_t idat_length = (size_t{png_[idat + 2]} << 8) | png_[idat + 3];
  for (size_t length : {size_t{8}, size_t{20}, idat + 10, idat + 8 + idat_length / 2,
                        idat + 8 + idat_length + 2}) {
    std::vector<uint8_t> cut(png_.begin(), png_.begin() + static_cast<long>(length));
    EXPECT_EQ(kPngTruncated, Decode(cut)) << "cut at " << length;
  }
}

TEST_P(PngRefusalTest, CorruptStream) {
  size_t idat = FindChunk("IDAT");
  ASSERT_NE(0u, idat);
  std::vector<uint8_t> flipped = png_;
  flipped[idat + 8 + 5] ^= 0x55;  // breaks the chunk's CRC
  EXPECT_EQ(kPngCorrupt, Decode(flipped));
  std::vector<uint8_t> bad_crc = png_;
  bad_crc[32] ^= 1;  // the IHDR's own CRC
  EXPECT_EQ(kPngCorrupt, Decode(bad_crc));
}

TEST_P(PngRefusalTest, NotPngOrNoRoom) {
  std::vector<uint8_t> bitmap = png_;
  bitmap[1] = 'X';
  EXPECT_EQ(kPngNotPng, Decode(bitmap));
  EXPECT_EQ(kPngNotPng, Decode(std::vector<uint8_t>(png_.begin(), png_.begin() + 7)));
  EXPECT_EQ(kPngNoRoom, Decode(png_, 20 * 13 * 4 - 1));
  EXPECT_EQ(kPngOk, Decode(png_, 20 * 13 * 4));
}

TEST_P(PngRefusalTest, DataBytesEndAtIendWhateverFollows) {
  std::vector<uint8_t> followed = png_;
  followed.insert(followed.end(), 300, 0xAB);  // the next image of the icon
  ASSERT_EQ(kPngOk, Decode(followed));
  EXPECT_EQ(static_cast<int32_t>(png_.size()), info_.data_bytes);
  std::vector<uint8_t> no_end(png_.begin(), png_.end() - 12);  // IEND cut off
  ASSERT_EQ(kPngOk, Decode(no_end));
  EXPECT_EQ(static_cast<int32_t>(no_end.size()), info_.data_bytes);
}

INSTANTIATE_TEST_SUITE_P(BothDecoders, PngRefusalTest, ::testing::ValuesIn(kDecoders),
                         DecoderName);

class PngLargeTest : public ::testing::TestWithParam<PngDecoder> {};

TEST_P(PngLargeTest, Takes256By256) {
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  ScratchDir dir;
  std::string file = dir.File("big.png");
  ASSERT_TRUE(RunTool("convert -size 256x256 plasma:fractal -seed 7 PNG32:'" + file + "'"));
  std::vector<uint8_t> png = ReadBytes(file);
  std::vector<uint8_t> rgba(kPngMaxPixelBytes);
  PngImageInfo info;
  ASSERT_EQ(kPngOk, GetParam().decode(png.data(), static_cast<int32_t>(png.size()),
                                       rgba.data(), kPngMaxPixelBytes, &info));
  EXPECT_EQ(256, info.width);
  EXPECT_EQ(256, info.height);
  EXPECT_EQ(DecodeWithConvert(file, 256, 256), rgba);
}

INSTANTIATE_TEST_SUITE_P(BothDecoders, PngLargeTest, ::testing::ValuesIn(kDecoders),
                         DecoderName);

}  // namespace
