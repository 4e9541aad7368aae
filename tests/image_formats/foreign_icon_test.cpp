// Whole imports of icons written by other programs: ImageMagick's convert
// and icoutils' icotool make icons of every depth and size they write,
// PNG-compressed entries included; pixtak imports them with every image
// accepted, and each record it appends is checked against convert's own
// decoding of that image, reduced and composed by the importer's rules:
//
//   opaque (alpha 128 and up)          the colour's palette index q
//   transparent, alpha-based image     255, the background (colour 0)
//   transparent, mask-based image      255 XOR q (q is 0 where the writers
//                                      leave the colour black)
//
// then scaled to 32x32 by the kit's ResizeBlock. A 1-bit image is the
// exception the importer makes: a pixel of colour-table entry 1 is white
// (63) and one of entry 0 black (0), whatever colours the table holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "pixtak/true_colour.h"
#include "platform/soft_screen.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/image_formats/format_icon.h"
#include "tests/image_formats/tools.h"

namespace {

const int kRecordBytes = 1028;

// A colourful width x height picture: red across, green down, a blue
// pattern, and an alpha that falls from opaque at the top to 0.1 at the
// bottom inside a disc and is 0 outside it, every transparent pixel black.
std::string ColourPicture(const std::string& name, int width, int height) {
  return "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
         " xc:black -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx "
         "'((i+j)%7)/6' +channel -alpha set -channel A -fx "
         "'hypot(i-w/2,j-h/2)<w/2.2 ? 1-j/h*0.9 : 0' +channel "
         "-background black -alpha background " + name;
}

// The same with binary alpha and at most colours colours, for the palette
// depths.
std::string PalettePicture(const std::string& name, int width, int height, int colours) {
  return ColourPicture("png:-", width, height) +
         " | convert png:- -channel A -threshold 50% +channel -colors " +
         std::to_string(colours) + " -background black -alpha background " + name;
}

// Black and white squares inside a disc, for the 1-bit depth.
std::string MonoPicture(const std::string& name, int width, int height) {
  return "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
         " xc:black -channel RGB -fx '(floor(i/3)+floor(j/2))%2' +channel -alpha set "
         "-channel A -fx 'hypot(i-w/2,j-h/2)<w/2.2 ? 1 : 0' +channel "
         "-background black -alpha background " + name;
}

struct IconCase {
  const char* name;
  const char* tool;              // the writer that must be installed
  std::vector<std::string> make; // commands, run in the test's directory
  int images;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

std::vector<IconCase> Cases() {
  std::vector<IconCase> cases;
  {
    IconCase c{"convert_32bit_alpha_16_to_256", "convert", {}, 7};
    std::string names;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
      std::string name = "c" + std::to_string(side) + ".png";
      c.make.push_back(ColourPicture(name, side, side));
      names += name + " ";
    }
    c.make.push_back("convert " + names + "icon.ico");
    cases.push_back(c);
  }
  cases.push_back({"convert_opaque_truecolour",
                   "convert",
                   {ColourPicture("c.png", 40, 40), "convert c.png -alpha off icon.ico"},
                   1});
  // convert picks the depth by the colours of each image: 4, 8 and 1 bits.
  cases.push_back({"convert_palette_1_4_8bit",
                   "convert",
                   {PalettePicture("p.png", 32, 32, 14), PalettePicture("q.png", 48, 48, 200),
                    MonoPicture("m.png", 20, 13),
                    "convert \\( p.png -colors 14 \\) \\( q.png -colors 200 \\) "
                    "\\( m.png -colors 2 \\) icon.ico"},
                   3});
  cases.push_back({"icotool_32bit_with_256_bitmap",
                   "icotool",
                   {ColourPicture("a.png", 16, 16), ColourPicture("b.png", 48, 48),
                    ColourPicture("d.png", 256, 256), ColourPicture("e.png", 20, 13),
                    "icotool -c -b 32 -o icon.ico a.png b.png d.png e.png"},
                   4});
  cases.push_back({"icotool_24bit",
                   "icotool",
                   {ColourPicture("a.png", 24, 24), ColourPicture("b.png", 64, 64),
                    "icotool -c -b 24 -o icon.ico a.png b.png"},
                   2});
  cases.push_back({"icotool_1_4_8bit",
                   "icotool",
                   {MonoPicture("m.png", 32, 32), PalettePicture("p.png", 16, 16, 14),
                    PalettePicture("q.png", 48, 48, 200),
                    "icotool -c -o icon.ico -b 1 m.png -b 4 p.png -b 8 q.png"},
                   3});
  cases.push_back({"icotool_raw_png_entries",
                   "icotool",
                   {ColourPicture("a.png", 256, 256), "convert a.png PNG32:rgba.png",
                    "convert a.png -alpha off PNG48:rgb16.png",
                    PalettePicture("p.png", 64, 64, 200), "convert p.png PNG8:pal.png",
                    "convert a.png -resize 48x48 -colorspace gray PNG:grey.png",
                    "icotool -c -o icon.ico -r rgba.png -r rgb16.png -r pal.png -r grey.png"},
                   4});
  return cases;
}

// What convert says an image of the icon is, composed by the rules above,
// top row first.
struct Expected {
  int width = 0, height = 0;
  std::vector<uint8_t> composed;
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Whether image n of the icon decides its transparency by alpha: a PNG
// entry, or a 32-bit bitmap with an alpha byte that is not 0.
bool AlphaBased(const std::vector<uint8_t>& icon, int n) {
  size_t entry = 6 + 16 * static_cast<size_t>(n);
  size_t at = Le32(icon, entry + 12);
  if (icon[at] == 0x89 && icon[at + 1] == 'P') return true;
  int bits = icon[at + 14] | (icon[at + 15] << 8);
  if (bits != 32) return false;
  int width = icon[entry] ? icon[entry] : 256;
  int height = icon[entry + 1] ? icon[entry + 1] : 256;
  size_t pixels = at + Le32(icon, at);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    if (icon[pixels + 4 * i + 3] != 0) return true;
  return false;
}

// For a 1-bit bitmap image n: its colour-table entry 1 as red, green,
// blue; empty for every other image.
std::vector<uint8_t> OneBitSetColour(const std::vector<uint8_t>& icon, int n) {
  size_t at = Le32(icon, 6 + 16 * static_cast<size_t>(n) + 12);
  if (icon[at] == 0x89 || (icon[at + 14] | (icon[at + 15] << 8)) != 1) return {};
  size_t entry1 = at + Le32(icon, at) + 4;
  return {icon[entry1 + 2], icon[entry1 + 1], icon[entry1]};
}

Expected ExpectImage(const std::vector<uint8_t>& icon, int n) {
  Expected e;
  std::string file = "icon.ico[" + std::to_string(n) + "]";
  std::vector<uint8_t> size = RunForOutput("convert '" + file + "' -format '%w %h' info:");
  if (std::sscanf(std::string(size.begin(), size.end()).c_str(), "%d %d", &e.width, &e.height) != 2)
    return e;
  std::vector<uint8_t> rgba = DecodeWithConvert(file, e.width, e.height);
  if (rgba.empty()) return e;
  bool alpha_based = AlphaBased(icon, n);
  std::vector<uint8_t> set_colour = OneBitSetColour(icon, n);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    uint8_t q = ReduceRgb(rgba[i], rgba[i + 1], rgba[i + 2]);
    if (!set_colour.empty()) q = std::equal(set_colour.begin(), set_colour.end(), &rgba[i]) ? 63 : 0;
    if (rgba[i + 3] >= 128)
      e.composed.push_back(q);
    else
      e.composed.push_back(alpha_based ? 255 : static_cast<uint8_t>(255 ^ q));
  }
  return e;
}

// Where two records first differ, as (x, y) of the 32x32 image.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  for (size_t i = 0; i < want.size(); ++i)
    if (got[i] != want[i]) {
      if (i < 4) return "header byte " + std::to_string(i);
      size_t p = i - 4;
      return "(" + std::to_string(p % 32) + ", " + std::to_string(p / 32) + "): " +
             std::to_string(got[i]) + " instead of " + std::to_string(want[i]);
    }
  return "nowhere";
}

class ForeignIconTest : public TempDirTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(ForeignIconTest, EveryImageImportsAsConvertDecodesIt) {
  const IconCase& c = GetParam();
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  if (!HaveTool(c.tool)) GTEST_SKIP() << c.tool << " is not installed";
  for (const std::string& command : c.make) ASSERT_TRUE(RunTool(command)) << command;
  std::vector<uint8_t> icon = ReadBytes("icon.ico");
  ASSERT_GE(icon.size(), 6u);
  ASSERT_EQ(c.images, icon[4] | (icon[5] << 8));

  std::string out;
  EXPECT_EQ(0, RunPixtak({"pixtak", "icon.ico"}, std::string(static_cast<size_t>(c.images), 'y'), &out));
  EXPECT_EQ("", out);
  std::vector<uint8_t> library = ReadBytes("iconlib.xx");
  ASSERT_EQ(static_cast<size_t>(c.images) * kRecordBytes, library.size());

  for (int n = 0; n < c.images; ++n) {
    Expected e = ExpectImage(icon, n);
    ASSERT_FALSE(e.composed.empty()) << "convert cannot decode image " << n;
    std::vector<uint8_t> want = RecordOf(e.width, e.height, e.composed);
    std::vector<uint8_t> got(library.begin() + n * kRecordBytes,
                             library.begin() + (n + 1) * kRecordBytes);
    EXPECT_TRUE(got == want) << "image " << n << " (" << e.width << "x" << e.height
                             << ") differs at " << FirstDifference(got, want);
  }
}

INSTANTIATE_TEST_SUITE_P(WrittenByOtherPrograms, ForeignIconTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<IconCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
