// The importer built with the DOS build's rooms and its PNG refusal, as a
// run without memory beyond its data segment has them: every bitmap up to
// 256x256 is taken, its rows streamed from the file, and every PNG entry
// is refused with a message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pixtak/icon_record.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/image_formats/format_icon.h"

namespace {

RawEntry TrueColour(int width, int height, int bits) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0x80);
  std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
  return RawEntry{static_cast<uint8_t>(width), static_cast<uint8_t>(height),
                  static_cast<int16_t>(bits), TrueColourBitmap(width, height, bits, rgba, mask)};
}

RawEntry Palette(int width, int height, int bits) {
  return RawEntry{static_cast<uint8_t>(width), static_cast<uint8_t>(height),
                  static_cast<int16_t>(bits), EncodeImage(MakeImage(width, height, bits))};
}

class DosRoomsTest : public TempDirTest {};

TEST_F(DosRoomsTest, TakesEveryBitmapAndRefusesPng) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  png.resize(200, 0);
  struct Case {
    const char* name;
    RawEntry entry;
    const char* message;  // empty: imported
  } cases[] = {
      {"64x64 at 8 bits", Palette(64, 64, 8), ""},
      {"32x32 at 32 bits", TrueColour(32, 32, 32), ""},
      {"36x36 at 24 bits", TrueColour(36, 36, 24), ""},  // 3888 bytes of rows
      {"64x32 at 16 bits", TrueColour(64, 32, 16), ""},
      {"48x48 at 24 bits", TrueColour(48, 48, 24), ""},
      {"65x63 at 8 bits", Palette(65, 63, 8), ""},
      {"128x64 at 1 bit", Palette(128, 64, 1), ""},
      {"256x16 at 4 bits", RawEntry{0, 16, 4, EncodeImage(MakeImage(256, 16, 4))}, ""},
      {"256x256 at 32 bits", TrueColour(256, 256, 32), ""},
      {"PNG", RawEntry{32, 32, 32, png}, "Cannot import PNG-compressed images in this version."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove("iconlib.xx");
    ASSERT_TRUE(WriteFileBytes("test.ico", IconOf({c.entry})));
    std::string out;
    bool imported = std::string(c.message).empty();
    EXPECT_EQ(imported ? 0 : 1, RunPixtak({"pixtak", "test.ico"}, "y", &out));
    EXPECT_EQ(c.message, out);
    EXPECT_EQ(imported ? kIconRecordBytes : 0, static_cast<int>(ReadFileBytes("iconlib.xx").size()));
  }
}

}  // namespace
