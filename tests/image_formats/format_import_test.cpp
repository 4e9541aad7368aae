// Whole imports of hand-made true-colour and PNG icons: the cases the
// outside writers do not make (16 bits, an alpha of all zeros, a directory
// that lies about the depth), sizes of 256 stored as 0, the question
// screen of a PNG image, and every way a PNG entry can be refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pixtak/icon_record.h"
#include "pixtak/true_colour.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/image_formats/format_icon.h"
#include "tests/image_formats/tools.h"
#include "tests/support/scripted_console.h"

namespace {

// A 5x3 picture, top row first: primaries, white, greys on both sides of a
// level boundary, and alpha on both sides of 128.
const uint8_t kPicture[15][4] = {
    {255, 0, 0, 255}, {0, 255, 0, 128},   {0, 0, 255, 127},    {255, 255, 255, 0},   {63, 64, 127, 255},
    {128, 128, 128, 200}, {192, 192, 192, 1}, {64, 64, 64, 255}, {0, 0, 0, 255},    {255, 255, 255, 130},
    {10, 200, 90, 0}, {255, 128, 0, 255}, {90, 90, 250, 255},  {255, 255, 255, 255}, {0, 0, 0, 0},
};
// The stored mask: transparent in a pattern that crosses the alpha one.
const uint8_t kMask[15] = {0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1};

std::vector<uint8_t> PictureRgba(bool keep_alpha) {
  std::vector<uint8_t> rgba;
  for (const auto& p : kPicture) rgba.insert(rgba.end(), {p[0], p[1], p[2], keep_alpha ? p[3] : uint8_t{0}});
  return rgba;
}

// The screen after the AND-then-XOR drawing, by the mask or by the alpha.
std::vector<uint8_t> ComposedByMask() {
  std::vector<uint8_t> out;
  for (int i = 0; i < 15; ++i) {
    uint8_t q = ReduceRgb(kPicture[i][0], kPicture[i][1], kPicture[i][2]);
    out.push_back(kMask[i] ? static_cast<uint8_t>(255 ^ q) : q);
  }
  return out;
}

std::vector<uint8_t> ComposedByAlpha() {
  std::vector<uint8_t> out;
  for (const auto& p : kPicture) out.push_back(p[3] < 128 ? 255 : ReduceRgb(p[0], p[1], p[2]));
  return out;
}

class ModernImportTest : public TempDirTest {
 protected:
  int Import(const std::vector<uint8_t>& icon, const std::string& keys) {
    EXPECT_TRUE(WriteBytes("test.ico", icon));
    return RunPixtak({"pixtak", "test.ico"}, keys, &out_);
  }
  std::vector<uint8_t> Record(size_t n) {
    std::vector<uint8_t> library = ReadBytes("iconlib.xx");
    if (library.size() < (n + 1) * kIconRecordBytes) return {};
    return std::vector<uint8_t>(library.begin() + n * kIconRecordBytes,
                                library.begin() + (n + 1) * kIconRecordBytes);
  }
  std::string out_;
};

TEST_F(ModernImportTest, TrueColourBitmapsComposeByTheirMaskOrTheirAlpha) {
  std::vector<uint8_t> mask(kMask, kMask + 15);
  struct Case {
    const char* name;
    int bits;
    int16_t entry_bits;  // what the directory claims
    bool alpha;
    std::vector<uint8_t> composed;
  } cases[] = {
      {"16-bit 5-5-5", 16, 16, false, ComposedByMask()},
      {"24-bit", 24, 24, false, ComposedByMask()},
      {"32-bit, alpha all 0", 32, 32, false, ComposedByMask()},
      {"32-bit with alpha", 32, 32, true, ComposedByAlpha()},
      {"24-bit, directory says 4", 24, 4, false, ComposedByMask()},
      {"32-bit, directory says 0", 32, 0, true, ComposedByAlpha()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove("iconlib.xx");
    RawEntry entry{5, 3, c.entry_bits, TrueColourBitmap(5, 3, c.bits, PictureRgba(c.alpha), mask)};
    EXPECT_EQ(0, Import(IconOf({entry}), "y"));
    EXPECT_EQ("", out_);
    EXPECT_EQ(RecordOf(5, 3, c.composed), Record(0));
    EXPECT_TRUE(TextShownAt(("Bits per pixel: " + std::to_string(c.bits)).c_str(), 10, 175, 0, 255));
  }
}

TEST_F(ModernImportTest, SizeZeroInTheDirectoryIs256) {
  // A 256x256 24-bit image whose colour and mask follow x and y, so that
  // the scaling's choice of columns and rows shows in the record.
  std::vector<uint8_t> rgba, mask, composed;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      uint8_t red = static_cast<uint8_t>(x), green = static_cast<uint8_t>(y * 64);
      uint8_t blue = static_cast<uint8_t>((x + y) * 128);
      rgba.insert(rgba.end(), {red, green, blue, 0});
      bool transparent = (x % 3 == 0) && (y % 5 == 0);
      mask.push_back(transparent);
      uint8_t q = ReduceRgb(red, green, blue);
      composed.push_back(transparent ? static_cast<uint8_t>(255 ^ q) : q);
    }
  RawEntry entry{0, 0, 24, TrueColourBitmap(256, 256, 24, rgba, mask)};
  EXPECT_EQ(0, Import(IconOf({entry}), "y"));
  EXPECT_EQ("", out_);
  EXPECT_EQ(RecordOf(256, 256, composed), Record(0));
  EXPECT_TRUE(TextShownAt("Original Width: 0   Original Height: 0", 10, 40, 0, 255));
  EXPECT_TRUE(TextShownAt("Width: 256   Height: 512", 10, 145, 0, 255));
}

// A PNG made by convert from kPicture, RGBA at 8 bits.
class PngImportTest : public ModernImportTest {
 protected:
  void SetUp() override {
    ModernImportTest::SetUp();
    if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    ASSERT_TRUE(WriteBytes("picture.rgba", PictureRgba(true)));
    ASSERT_TRUE(RunTool("convert -size 5x3 -depth 8 rgba:picture.rgba PNG32:picture.png"));
    png_ = ReadBytes("picture.png");
    ASSERT_GT(png_.size(), 40u);
  }
  // An ordinary 24-bit bitmap image first, so that a refused PNG after it
  // shows that the import ends there with the first record kept.
  static RawEntry Bitmap() {
    std::vector<uint8_t> mask(15, 0);
    return RawEntry{5, 3, 24, TrueColourBitmap(5, 3, 24, PictureRgba(false), mask)};
  }
  // The offset halfway into the first IDAT chunk's data; 0 when none.
  size_t ImageDataMiddle() const {
    for (size_t at = 8; at + 12 <= png_.size();) {
      size_t length = (size_t{png_[at]} << 24) | (size_t{png_[at + 1]} << 16) |
                      (size_t{png_[at + 2]} << 8) | png_[at + 3];
      if (memcmp(&png_[at + 4], "IDAT", 4) == 0) return at + 8 + length / 2;
      at += 12 + length;
    }
    return 0;
  }
  std::vector<uint8_t> png_;
};

TEST_F(PngImportTest, IsComposedByItsAlphaAndShownWithItsOwnHeader) {
  // The directory's size and depth say nothing true about a PNG entry.
  std::vector<uint8_t> icon = IconOf({RawEntry{0, 0, 0, png_}});
  icon.insert(icon.end(), 7, 0);  // bytes after the PNG's end
  EXPECT_EQ(0, Import(icon, "y"));
  EXPECT_EQ("", out_);
  EXPECT_EQ(RecordOf(5, 3, ComposedByAlpha()), Record(0));
  EXPECT_TRUE(TextShownAt("Width: 5   Height: 3", 10, 145, 0, 255));
  EXPECT_TRUE(TextShownAt("Bits per pixel: 32", 10, 175, 0, 255));
  EXPECT_TRUE(TextShownAt("PNG-compressed image.", 10, 190, 0, 255));
  // One plane and its header chunk: no line claims a broken rule.
  EXPECT_TRUE(TextShownAt("Size of PNG header (IHDR): 13", 10, 130, 0, 255));
  EXPECT_TRUE(TextShownAt("Color Planes: 1   (Must be 1)", 10, 160, 0, 255));
  std::string read = "Bytes read: " + std::to_string(22 + png_.size()) + " / " +
                     std::to_string(icon.size());
  EXPECT_TRUE(TextShownAt(read.c_str(), 400, 10, 0, 255));
  EXPECT_TRUE(TextShownAt("End-Of-File not yet reached.", 400, 25, 255, 0));
}

TEST_F(PngImportTest, DamagedOrOversizedPngEndsTheImport) {
  std::vector<uint8_t> bad_header = png_;
  bad_header[16 + 3] = 0;  // width 0 in the IHDR
  bad_header[16 + 2] = 0;
  std::vector<uint8_t> too_large = png_;
  too_large[16 + 2] = 1;  // width 261
  // Halfway into the image data, which convert follows with text chunks.
  size_t middle = ImageDataMiddle();
  ASSERT_NE(0u, middle);
  std::vector<uint8_t> truncated(png_.begin(), png_.begin() + static_cast<long>(middle));
  std::vector<uint8_t> corrupt = png_;
  corrupt[middle] ^= 0x40;  // the chunk's CRC fails
  // Over the 1 MB room: a large ancillary chunk before the image data.
  std::vector<uint8_t> over_room(png_.begin(), png_.begin() + 33);
  std::vector<uint8_t> filler = {0x00, 0x11, 0x00, 0x00, 't', 'E', 'X', 't'};
  over_room.insert(over_room.end(), filler.begin(), filler.end());
  over_room.insert(over_room.end(), 0x110000 + 4, 'x');
  over_room.insert(over_room.end(), png_.begin() + 33, png_.end());
  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    const char* message;
  } cases[] = {
      {"lying header", bad_header, "Cannot read PNG image: its header is invalid."},
      {"too large", too_large, "Cannot import a PNG image larger than 256 x 256 pixels."},
      {"truncated", truncated, "Cannot read PNG image: the data ends early."},
      {"corrupt", corrupt, "Cannot read PNG image: the data is corrupt."},
      {"over the room", over_room, "Cannot import a PNG image of more than 1048576 bytes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove("iconlib.xx");
    EXPECT_EQ(1, Import(IconOf({Bitmap(), RawEntry{0, 0, 32, c.png}}), "yy!"));
    EXPECT_EQ(c.message, out_);
    EXPECT_TRUE(TextShownAt("Press any key...", 10, 460, 0, 255));
    EXPECT_EQ(kIconRecordBytes, static_cast<int>(ReadBytes("iconlib.xx").size()));
    EXPECT_EQ(1u, ScriptedConsoleRemaining());
  }
}

// The PNG is read by the size its entry states; a size that is wrong reads
// on as far as the room goes, so the same image comes out either way, with
// a megabyte behind it.
TEST_F(PngImportTest, IsReadByItsStatedSizeWhateverFollowsIt) {
  const int32_t actual = static_cast<int32_t>(png_.size());
  struct Case {
    const char* name;
    int32_t stated;
  } cases[] = {{"exact", actual}, {"short", actual / 2}, {"zero", 0}, {"negative", -5},
               {"past the file", 0x7FFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove("iconlib.xx");
    std::vector<uint8_t> icon = IconOf({RawEntry{0, 0, 32, png_}, Bitmap()});
    for (int i = 0; i < 4; ++i) icon[6 + 8 + i] = static_cast<uint8_t>(c.stated >> (8 * i));
    // A megabyte between the PNG and the bitmap after it.
    const size_t gap = 1024 * 1024;
    size_t bitmap_at = 6 + 32 + png_.size();
    icon.insert(icon.begin() + static_cast<long>(bitmap_at), gap, 0);
    int32_t moved = static_cast<int32_t>(bitmap_at + gap);
    for (int i = 0; i < 4; ++i) icon[6 + 16 + 12 + i] = static_cast<uint8_t>(moved >> (8 * i));
    EXPECT_EQ(0, Import(icon, "yy"));
    EXPECT_EQ("", out_);
    EXPECT_EQ(RecordOf(5, 3, ComposedByAlpha()), Record(0));
    EXPECT_EQ(2 * kIconRecordBytes, static_cast<int>(ReadBytes("iconlib.xx").size()));
  }
}

}  // namespace
