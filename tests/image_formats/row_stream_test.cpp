// Images composed row by row from the file: every depth and layout, at
// sizes that cross the row buffers' edges and the capture's reduction and
// enlargement, against the record the whole image gives; rows that end
// early; and the pixels of interlaced PNG passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pixtak/icon_record.h"
#include "pixtak/png_entry.h"
#include "pixtak/true_colour.h"
#include "platform/graphics_kit.h"
#include "platform/soft_screen.h"
#include "tests/image_formats/format_icon.h"
#include "tests/image_formats/tools.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"

namespace {

// The kinds of image, each built from the same picture.
enum Kind { kIndexed, kTrueColour, kBitfields };

struct StreamCase {
  const char* name;
  Kind kind;
  int bits, width, height;
  int alpha;  // 32 bits: 0 none, 1 everywhere, 2 one opaque pixel in the top row alone
};

// A picture whose colour, mask and alpha follow x and y, so that a row or
// column taken from the wrong place shows in the record.
uint8_t Red(int x, int y) { return static_cast<uint8_t>(x * 5 + y); }
uint8_t Green(int x, int y) { return static_cast<uint8_t>(y * 3 + 64 * (x & 1)); }
uint8_t Blue(int x, int y) { return static_cast<uint8_t>((x + y) * 9); }
bool Masked(int x, int y) { return (x + 2 * y) % 7 == 0; }
uint8_t Alpha(const StreamCase& c, int x, int y) {
  if (c.alpha == 1) return static_cast<uint8_t>((x * 37 + y * 11) & 0xFF);
  if (c.alpha == 2) return x == c.width / 2 && y == 0 ? 255 : 0;
  return 0;
}

struct Built {
  std::vector<uint8_t> data;      // the image as stored
  std::vector<uint8_t> composed;  // the screen its composition leaves, top row first
};

Built Build(const StreamCase& c) {
  Built built;
  if (c.kind == kIndexed) {
    TestImage image = MakeImage(c.width, c.height, c.bits);
    int entries = 1 << c.bits;
    image.colours.resize(static_cast<size_t>(entries));
    for (int k = 0; k < entries; k++)
      image.colours[k] = TestColour{static_cast<uint8_t>(k * 67), static_cast<uint8_t>(k * 29),
                                    static_cast<uint8_t>(255 - k * 13)};
    for (int y = 0; y < c.height; y++)
      for (int x = 0; x < c.width; x++) {
        int index = (x * 3 + y * 5) % entries;
        size_t n = static_cast<size_t>(y) * c.width + x;
        image.pixels[n] = static_cast<uint8_t>(index);
        image.transparent[n] = Masked(x, y);
        const TestColour& colour = image.colours[index];
        uint8_t q = c.bits == 1 ? (index ? 63 : 0) : ReduceRgb(colour.red, colour.green, colour.blue);
        built.composed.push_back(Masked(x, y) ? static_cast<uint8_t>(255 ^ q) : q);
      }
    built.data = EncodeImage(image);
    return built;
  }
  std::vector<uint8_t> rgba, mask;
  bool alpha_rules = c.bits == 32 && c.alpha != 0;
  for (int y = 0; y < c.height; y++)
    for (int x = 0; x < c.width; x++) {
      uint8_t a = Alpha(c, x, y);
      rgba.insert(rgba.end(), {Red(x, y), Green(x, y), Blue(x, y), a});
      mask.push_back(Masked(x, y));
      uint8_t q = ReduceRgb(Red(x, y), Green(x, y), Blue(x, y));
      if (alpha_rules)
        built.composed.push_back(a < kAlphaOpaqueFrom ? 255 : q);
      else
        built.composed.push_back(Masked(x, y) ? static_cast<uint8_t>(255 ^ q) : q);
    }
  if (c.kind == kTrueColour) {
    built.data = TrueColourBitmap(c.width, c.height, c.bits, rgba, mask);
  } else {
    BitmapLayout layout;
    layout.compression = 3;
    // 5-6-5 at 16 bits, and the colours in a turned order at 32: their
    // top two bits survive either way.
    const uint32_t kMasks16[4] = {0xF800, 0x07E0, 0x001F, 0};
    const uint32_t kMasks32[4] = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
    memcpy(layout.masks, c.bits == 16 ? kMasks16 : kMasks32, sizeof layout.masks);
    layout.header_bytes = c.bits == 16 ? 40 : 108;
    built.data = LayoutBitmap(c.width, c.height, c.bits, layout, rgba, mask);
  }
  return built;
}

class RowStreamTest : public TempDirTest {
 protected:
  int Import(const std::vector<uint8_t>& icon) {
    EXPECT_TRUE(WriteBytes("test.ico", icon));
    return RunPixtak({"pixtak", "test.ico"}, "y", &out_);
  }
  std::string out_;
};

TEST_F(RowStreamTest, EveryKindAndSizeGivesTheRecordOfTheWholeImage) {
  const StreamCase cases[] = {
      {"1 bit 256x256", kIndexed, 1, 256, 256, 0},
      {"4 bits 33x200", kIndexed, 4, 33, 200, 0},
      {"8 bits 1x1", kIndexed, 8, 1, 1, 0},
      {"8 bits 256x255", kIndexed, 8, 256, 255, 0},
      {"16 bits 20x20", kTrueColour, 16, 20, 20, 0},
      {"16 bits bitfields 100x256", kBitfields, 16, 100, 256, 0},
      {"24 bits 255x7", kTrueColour, 24, 255, 7, 0},
      {"24 bits 7x3", kTrueColour, 24, 7, 3, 0},
      {"24 bits 256x17", kTrueColour, 24, 256, 17, 0},
      {"32 bits without alpha 64x64", kTrueColour, 32, 64, 64, 0},
      {"32 bits with alpha 256x256", kTrueColour, 32, 256, 256, 1},
      {"32 bits, alpha in the top row alone", kTrueColour, 32, 256, 256, 2},
      {"32 bits bitfields with alpha 48x48", kBitfields, 32, 48, 48, 1},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    remove("iconlib.xx");
    Built built = Build(c);
    RawEntry entry{static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.height),
                   static_cast<int16_t>(c.bits), built.data};
    ASSERT_EQ(0, Import(IconOf({entry})));
    EXPECT_EQ("", out_);
    EXPECT_EQ(RecordOf(c.width, c.height, built.composed), ReadBytes("iconlib.xx"));
  }
}

// Rows that the file cuts short are refused before anything is drawn, as
// a whole read of them would be; a 32-bit image whose alpha rules needs
// no mask, and reads to the file's end.
TEST_F(RowStreamTest, RowsTheFileCutsShort) {
  StreamCase true_colour = {"", kTrueColour, 24, 40, 40, 0};
  StreamCase alpha = {"", kTrueColour, 32, 40, 40, 1};
  std::vector<uint8_t> rows24 = Build(true_colour).data;
  std::vector<uint8_t> rows32 = Build(alpha).data;
  const int32_t mask_bytes = 8 * 40;
  struct Case {
    const char* name;
    int bits;
    std::vector<uint8_t> data;
    const char* message;
  } cases[] = {
      {"XOR rows short by a byte", 24,
       std::vector<uint8_t>(rows24.begin(), rows24.end() - mask_bytes - 1),
       "Cannot read xor-table."},
      {"mask short by a byte", 24, std::vector<uint8_t>(rows24.begin(), rows24.end() - 1),
       "Cannot read and-table."},
      {"no mask, alpha rules", 32,
       std::vector<uint8_t>(rows32.begin(), rows32.end() - mask_bytes), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove("iconlib.xx");
    bool imported = std::string(c.message).empty();
    std::vector<uint8_t> icon = IconOf({RawEntry{40, 40, static_cast<int16_t>(c.bits), c.data}});
    ASSERT_TRUE(WriteBytes("test.ico", icon));
    std::unique_ptr<SoftScreen> shown;
    EXPECT_EQ(imported ? 0 : 1, RunPixtak({"pixtak", "test.ico"}, "y", &out_, [&] {
                if (!shown) shown.reset(new SoftScreen(*SoftScreenState()));
              }));
    EXPECT_EQ(c.message, out_);
    ASSERT_TRUE(shown != nullptr);
    if (imported) {
      std::string read = "Bytes read: " + std::to_string(icon.size()) + " / " +
                         std::to_string(icon.size());
      EXPECT_EQ(kIconRecordBytes, static_cast<int>(ReadBytes("iconlib.xx").size()));
      SoftScreen* now = SoftScreenState();
      *now = *shown;
      EXPECT_TRUE(TextShownAt(read.c_str(), 400, 10, 0, 255));
      EXPECT_TRUE(TextShownAt("End-Of-File reached.", 400, 25, 0, 255));
    } else {
      // Nothing of the image was left on the screen the message stands on.
      for (int y = 0; y < 40; y++)
        for (int x = 0; x < 64; x++) ASSERT_EQ(255, shown->pixels[y][x]) << x << "," << y;
    }
  }
}

// The seven passes of an interlaced image, each row's pixels handed on as
// a streaming decoder hands them.
struct Pass {
  int x0, y0, dx, dy;
};
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

TEST_F(RowStreamTest, InterlacedPassesLeaveTheScreenOfWholeRows) {
  const int width = 37, height = 29;  // neither a multiple of 8
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      rgba.insert(rgba.end(), {Red(x, y), Green(x, y), Blue(x, y),
                               static_cast<uint8_t>((x * 41 + y * 7) & 0xFF)});
  PngImageInfo info = {width, height, 32, 0};
  // A screen that no composition would leave, where the area lies.
  auto scribble = [] {
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) SoftScreenState()->pixels[y][x] = static_cast<uint8_t>(x ^ y);
  };
  PngComposition composition;
  PngRowSink sink;

  scribble();
  StartPngComposition(&composition, &sink);
  sink.begin(sink.context, &info);
  for (int y = 0; y < height; y++)
    sink.row(sink.context, y, 0, 1, width, rgba.data() + 4 * width * y);
  std::unique_ptr<SoftScreen> whole(new SoftScreen(*SoftScreenState()));

  scribble();
  StartPngComposition(&composition, &sink);
  sink.begin(sink.context, &info);
  for (const Pass& pass : kAdam7) {
    for (int y = pass.y0; y < height; y += pass.dy) {
      std::vector<uint8_t> pixels;
      int count = 0;
      for (int x = pass.x0; x < width; x += pass.dx, count++)
        pixels.insert(pixels.end(), &rgba[4 * (width * y + x)], &rgba[4 * (width * y + x)] + 4);
      if (count > 0) sink.row(sink.context, y, pass.x0, pass.dx, count, pixels.data());
    }
  }
  EXPECT_EQ(0, memcmp(whole->pixels, SoftScreenState()->pixels, sizeof whole->pixels));

  // A failure after the rows puts the background back on all of them.
  ForgetPngComposition(&composition);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < 40; x++) ASSERT_EQ(255, SoftScreenState()->pixels[y][x]) << x << "," << y;
}

}  // namespace
