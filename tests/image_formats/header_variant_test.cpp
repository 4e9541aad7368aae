// Whole imports of the bitmap kinds other writers make: bitfields masks,
// the later info headers, short colour tables, a directory whose size
// disagrees with the bitmap's, 32-bit images without an AND mask, and
// files that are no icon files at all. Each record is checked pixel by
// pixel against the picture the fixture was written from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pixtak/icon_record.h"
#include "pixtak/pixel_format.h"
#include "tests/image_formats/format_icon.h"
#include "tests/image_formats/tools.h"
#include "tests/pixtak/import_fixture.h"

namespace {

// Six pixels leave fill at the end of some rows: 18 bytes of 20 at 24 bits, 6 of 8 at 8 bits, 3 of
// 4 at 4 bits. A reader that ignores row padding goes wrong from the second row on.
const int kWidth = 6, kHeight = 4;

// Colours on both sides of every level boundary, alpha on both sides of
// 128; row by row, top row first.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> rgba;
  const uint8_t levels[] = {0, 63, 64, 127, 128, 191, 192, 255};
  const uint8_t alphas[] = {255, 0, 127, 128, 200, 1, 255};
  // Steps of 1, 3 and 5 through eight levels let each component take all eight values within eight
  // pixels, in a different order. The alphas repeat every seven pixels, so they meet other colours
  // each time round.
  for (int i = 0; i < kWidth * kHeight; ++i)
    rgba.insert(rgba.end(), {levels[i % 8], levels[(i * 3 + 1) % 8], levels[(i * 5 + 2) % 8],
                             alphas[i % 7]});
  return rgba;
}

std::vector<uint8_t> Mask() {
  std::vector<uint8_t> mask;
  // Marks pixels 1, 6, 11, 16 and 21. Pixel 6 is transparent here but has alpha 255, and pixel 2
  // is opaque here but has alpha 127, so the two transparency rules pick different pixels.
  for (int i = 0; i < kWidth * kHeight; ++i) mask.push_back(i % 5 == 1);
  return mask;
}

enum Transparency { kByMask, kByAlpha };

// The screen the AND-then-XOR drawing leaves, by the stored mask or by
// the alpha.
std::vector<uint8_t> Composed(const std::vector<uint8_t>& rgba, Transparency rule) {
  // The blank screen is 255. A pixel the mask marks keeps it and is then XORed with its colour,
  // giving 255 ^ q, while one dropped for its alpha shows plain 255. Alpha 127 is dropped and 128
  // is drawn.
  std::vector<uint8_t> mask = Mask(), out;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const uint8_t* p = &rgba[4 * i];
    uint8_t q = ReduceRgb(p[0], p[1], p[2]);
    if (rule == kByAlpha)
      out.push_back(p[3] < 128 ? 255 : q);
    else
      out.push_back(mask[i] ? static_cast<uint8_t>(255 ^ q) : q);
  }
  return out;
}

class HeaderVariantTest : public TempDirTest {
 protected:
  int Import(const std::vector<uint8_t>& icon) {
    // Each import starts without a library, so that Record cannot return what an earlier case left
    // behind.
    remove("iconlib.xx");
    EXPECT_TRUE(WriteBytes("test.ico", icon));
    return RunPixtak({"pixtak", "test.ico"}, "y", &out_);
  }
  std::vector<uint8_t> Record() {
    std::vector<uint8_t> library = ReadBytes("iconlib.xx");
    const size_t record = kIconRecordBytes;
    // A library shorter than one record comes back as it is, which lets the refusal test check for
    // zero bytes.
    if (library.size() > record) library.resize(record);
    return library;
  }
  std::string out_;
};

// Leaves bi_width and bi_height at -1, so the header states the image's real width and twice its
// height.
BitmapLayout Layout(int32_t header, int32_t compression, uint32_t red, uint32_t green,
                    uint32_t blue, uint32_t alpha, bool with_mask = true) {
  BitmapLayout layout;
  layout.header_bytes = header;
  layout.compression = compression;
  layout.masks[0] = red;
  layout.masks[1] = green;
  layout.masks[2] = blue;
  layout.masks[3] = alpha;
  layout.with_mask = with_mask;
  return layout;
}

// Every layout must give the record worked out from the 8-bit picture, also where the stored
// pixels keep only four or five bits of a component. The cases with kByAlpha store a real alpha;
// with all alpha bytes 0, the 32-bit V5 case must fall back to the AND mask.
TEST_F(HeaderVariantTest, TrueColourLayoutsImportTheirOwnPixels) {
  // The alpha mask of the 32-bit cases. After a 40-byte header or in one of 52 bytes it is not
  // stored, yet the pixels still carry alpha in their top byte and the import is expected to use
  // it.
  const uint32_t kTop = 0xFF000000u;
  struct Case {
    const char* name;
    int bits;
    BitmapLayout layout;
    bool alpha;  // the picture's alpha stored, else 0
    Transparency rule;
  } cases[] = {
      {"16-bit 5-6-5 bitfields", 16, Layout(40, 3, 0xF800, 0x07E0, 0x001F, 0), false, kByMask},
      {"16-bit 5-5-5 bitfields", 16, Layout(40, 3, 0x7C00, 0x03E0, 0x001F, 0), false, kByMask},
      {"16-bit 4-4-4 in a 56-byte header", 16, Layout(56, 3, 0x0F00, 0x00F0, 0x000F, 0xF000),
       false, kByMask},
      {"32-bit bitfields after 40 bytes", 32, Layout(40, 3, 0xFF0000, 0xFF00, 0xFF, kTop), true,
       kByAlpha},
      {"32-bit bitfields, 52-byte header", 32, Layout(52, 3, 0xFF0000, 0xFF00, 0xFF, kTop), true,
       kByAlpha},
      {"32-bit red low, alpha mask of a V4 header", 32,
       Layout(108, 3, 0xFF, 0xFF00, 0xFF0000, kTop), true, kByAlpha},
      {"32-bit V5 bitfields, alpha 0", 32, Layout(124, 3, 0xFF0000, 0xFF00, 0xFF, kTop), false,
       kByMask},
      {"32-bit V4 uncompressed", 32, Layout(108, 0, 0, 0, 0, 0), true, kByAlpha},
      {"24-bit V5 uncompressed", 24, Layout(124, 0, 0, 0, 0, 0), false, kByMask},
      {"16-bit V4 uncompressed, masks ignored", 16, Layout(108, 0, 0xF800, 0x07E0, 0x1F, 0),
       false, kByMask},
      {"32-bit with alpha and no AND mask", 32, Layout(40, 0, 0, 0, 0, 0, false), true, kByAlpha},
      {"32-bit bitfields, no AND mask", 32, Layout(40, 3, 0xFF0000, 0xFF00, 0xFF, kTop, false),
       true, kByAlpha},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, since the alpha may be cleared in it. The same pixels then go
    // into the file and into the expected screen.
    std::vector<uint8_t> rgba = Picture();
    if (!c.alpha)
      for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    RawEntry entry{kWidth, kHeight, static_cast<int16_t>(c.bits),
                   LayoutBitmap(kWidth, kHeight, c.bits, c.layout, rgba, Mask())};
    EXPECT_EQ(0, Import(IconOf({entry})));
    EXPECT_EQ("", out_);
    EXPECT_EQ(RecordOf(kWidth, kHeight, Composed(rgba, c.rule)), Record());
  }
}

// Each refusal must end with exit code 1, its own message and no record written.
TEST_F(HeaderVariantTest, RefusedLayoutsSayWhy) {
  std::vector<uint8_t> rgba = Picture();
  std::vector<uint8_t> indices(kWidth * kHeight, 1);
  // The colours and indices do not matter here, as the import is to stop before a record is made.
  std::vector<std::vector<uint8_t>> colours(256, std::vector<uint8_t>{10, 20, 30});
  auto bitmap = [&](int bits, const BitmapLayout& layout) {
    return LayoutBitmap(kWidth, kHeight, bits, layout, rgba, Mask());
  };
  auto with_compression = [&](int32_t compression) {
    std::vector<uint8_t> data = IndexedBitmap(kWidth, kHeight, 8, colours, 0, indices);
    // Bytes 16 to 19 of the info header are the compression, after 4 + 4 + 4 + 2 + 2 bytes; 56832
    // is stored as 00 DE 00 00. Patching the finished image leaves the rest as for an uncompressed
    // one, so type 3 has no masks behind its header.
    for (int i = 0; i < 4; ++i) data[16 + i] = static_cast<uint8_t>(compression >> (8 * i));
    return data;
  };
  // Without alpha a 32-bit image depends on its AND mask. The same layout with real alpha imports
  // in the test above; here the missing mask is an error.
  std::vector<uint8_t> no_alpha = rgba;
  for (size_t i = 3; i < no_alpha.size(); i += 4) no_alpha[i] = 0;
  struct Case {
    const char* name;
    int bits;
    std::vector<uint8_t> data;
    const char* message;
  } cases[] = {
      {"RLE8", 8, with_compression(1), "Cannot import an image of compression type 1."},
      {"nonsense", 8, with_compression(56832), "Cannot import an image of compression type 56832."},
      {"bitfields at 24 bits", 24, bitmap(24, Layout(40, 3, 0xFF0000, 0xFF00, 0xFF, 0)),
       "Cannot import an image of compression type 3."},
      {"bitfields at 8 bits", 8, with_compression(3), "Cannot import an image of compression type 3."},
      {"core header", 24, bitmap(24, Layout(12, 0, 0, 0, 0, 0)),
       "Cannot import an image with a bitmapinfoheader of 12 bytes."},
      {"header of 64", 24, bitmap(24, Layout(64, 0, 0, 0, 0, 0)),
       "Cannot import an image with a bitmapinfoheader of 64 bytes."},
      {"32-bit, alpha 0, no AND mask", 32,
       LayoutBitmap(kWidth, kHeight, 32, Layout(40, 0, 0, 0, 0, 0, false), no_alpha, Mask()),
       "Cannot read and-table."},
      {"24-bit, no AND mask", 24, bitmap(24, Layout(40, 0, 0, 0, 0, 0, false)),
       "Cannot read and-table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(1, Import(IconOf({RawEntry{kWidth, kHeight, static_cast<int16_t>(c.bits), c.data}})));
    EXPECT_EQ(c.message, out_);
    // Import removed the old library first, so an empty result means that this import stored
    // nothing.
    EXPECT_EQ(0u, Record().size());
  }
}

// A table of fewer entries than the depth has: the pixels follow it at
// once, and indices past it are black.
TEST_F(HeaderVariantTest, ShortColourTablesAreReadAsLongAsTheySay) {
  // The table's length goes into biClrUsed, and the pixels start at 40 + 4 * colours. With 6
  // colours at 4 bits that is 64; a reader expecting all 16 entries would start at 104.
  struct Case {
    int bits, colours;
  } cases[] = {{4, 1}, {4, 6}, {8, 16}, {8, 200}, {8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.colours) + " colours");
    std::vector<std::vector<uint8_t>> table;
    // The products wrap at 256, as 7 * 40 = 280 becomes 24. That does no harm, because the
    // expected colours are read from this same table.
    for (int k = 0; k < c.colours; ++k)
      table.push_back({static_cast<uint8_t>(255 - k * 5), static_cast<uint8_t>(k * 40),
                       static_cast<uint8_t>(k * 90)});
    std::vector<uint8_t> indices, composed;
    // Every fourth pixel points past the table: with 6 colours, pixel 3 gets index 6 and pixel 7
    // gets 7. The others wrap within it, so pixel 5 gets 35 % 6 = 5, the last entry.
    for (int i = 0; i < kWidth * kHeight; ++i) {
      // Past the table every few pixels, and the last entry.
      uint8_t index = static_cast<uint8_t>(i % 4 == 3 ? c.colours + i % (1 << c.bits) / 4
                                                     : (i * 7) % c.colours);
      if (index >= (1 << c.bits)) index = static_cast<uint8_t>((1 << c.bits) - 1);
      indices.push_back(index);
      // Must agree with the index stored in the file; one past the table is expected as palette
      // value 0.
      composed.push_back(index < c.colours
                             ? ReduceRgb(table[index][0], table[index][1], table[index][2])
                             : 0);
    }
    RawEntry entry{kWidth, kHeight, static_cast<int16_t>(c.bits),
                   IndexedBitmap(kWidth, kHeight, c.bits, table, c.colours, indices)};
    EXPECT_EQ(0, Import(IconOf({entry})));
    EXPECT_EQ("", out_);
    EXPECT_EQ(RecordOf(kWidth, kHeight, composed), Record());
  }
}

TEST_F(HeaderVariantTest, TheBitmapsOwnSizeCountsWhereTheDirectoryDisagrees) {
  // A 32x32 picture whose colours follow x and y, so that a wrong size or
  // row length shows everywhere.
  std::vector<uint8_t> rgba, mask, composed;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Steps of 8 keep the largest value at 31 * 8 = 248, so no component wraps.
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8),
                               static_cast<uint8_t>((x ^ y) * 8), 0});
      mask.push_back((x + y) % 9 == 0);
      uint8_t q = ReduceRgb(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8),
                            static_cast<uint8_t>((x ^ y) * 8));
      // Reads the mask bit just pushed, so the push has to come first.
      composed.push_back(mask.back() ? static_cast<uint8_t>(255 ^ q) : q);
    }
  BitmapLayout plain;
  BitmapLayout half_height;  // biHeight the image's own, not twice it
  half_height.bi_height = 32;
  struct Case {
    const char* name;
    uint8_t width_byte, height_byte;
    BitmapLayout layout;
  } cases[] = {
      {"directory 16x16", 16, 16, plain},
      {"directory 48x48", 48, 48, plain},
      {"directory 32x16", 32, 16, plain},
      {"directory 32x32, biHeight 32", 32, 32, half_height},
  };
  // Only the directory or biHeight changes from case to case. The pixels stay 32x32 and so does
  // the expected record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawEntry entry{c.width_byte, c.height_byte, 24,
                   LayoutBitmap(32, 32, 24, c.layout, rgba, mask)};
    EXPECT_EQ(0, Import(IconOf({entry})));
    EXPECT_EQ("", out_);
    EXPECT_EQ(RecordOf(32, 32, composed), Record());
  }
  // A bitmap size that is no size, or whose rows the file does not hold,
  // leaves the directory's: here its rows are cut short.
  RawEntry zero_width{32, 32, 24, LayoutBitmap(32, 32, 24, plain, rgba, mask)};
  // Byte 4 is the low byte of biWidth; 32 fits in it, so clearing it makes the whole width 0. The
  // directory's 32x32 is right here and must be used.
  zero_width.data[4] = 0;
  EXPECT_EQ(0, Import(IconOf({zero_width})));
  EXPECT_EQ(RecordOf(32, 32, composed), Record());
  BitmapLayout tall;
  // Claims 200 rows of 96 bytes, 19200 in all, while the file holds 32 rows, 3072 bytes, and a
  // 128-byte mask.
  tall.bi_height = 2 * 200;
  RawEntry beyond{32, 32, 24, LayoutBitmap(32, 32, 24, tall, rgba, mask)};
  EXPECT_EQ(0, Import(IconOf({beyond})));
  EXPECT_EQ(RecordOf(32, 32, composed), Record());
}

TEST_F(HeaderVariantTest, PngAndBmpFilesNamedAsIconsSaySo) {
  // The eight signature bytes and a header chunk for a 16x16 image, ending before the chunk's
  // checksum. The message must therefore come without a complete PNG.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                              'I', 'H', 'D', 'R', 0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0};
  std::vector<uint8_t> bmp = {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
  // Fills the file up to the 0x46 bytes its own size field states: 54 of headers and 16 of pixel
  // data.
  bmp.resize(0x46, 0);
  // An icon whose unused first field holds "BM" is still an icon.
  std::vector<uint8_t> icon_bm = IconOf({RawEntry{kWidth, kHeight, 24,
                                                  LayoutBitmap(kWidth, kHeight, 24, BitmapLayout(),
                                                               Picture(), Mask())}});
  // Overwrites only the first 16-bit field. The 1 and the entry count that IconOf wrote after it
  // stay, whereas the BMP above has 0x46 in place of that 1.
  icon_bm[0] = 'B';
  icon_bm[1] = 'M';
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int exit_code;
    const char* message;
  } cases[] = {
      {"PNG", png, 1, "Cannot import a PNG image file; it is not an icon file."},
      {"BMP", bmp, 1, "Cannot import a BMP image file; it is not an icon file."},
      {"PNG signature cut short", std::vector<uint8_t>(png.begin(), png.begin() + 7), 1,
       "Cannot read icon entry."},
      {"icon with BM", icon_bm, 0, ""},
  };
  // The signature cut to seven bytes must not pass for a PNG. It is taken as an icon file instead,
  // with room for the 6-byte header but not for a 16-byte entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exit_code, Import(c.file));
    EXPECT_EQ(c.message, out_);
  }
}

}  // namespace
