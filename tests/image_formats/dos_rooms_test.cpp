// The importer built with the DOS build's PNG decoder, which inflates one
// row at a time with its window in a far block: every bitmap up to 256x256
// is taken, its rows streamed from the file, every PNG entry too, and one
// that finds no far block free ends with the memory's message.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pixtak/icon_record.h"
#include "platform/far_memory.h"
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

void PutWord(std::vector<uint8_t>* out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(word >> shift));
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  PutWord(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out->insert(out->end(), typed.begin(), typed.end());
  PutWord(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A side x side RGBA PNG of a colour ramp, its left half transparent.
std::vector<uint8_t> RampPng(int side) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < side; y++) {
    raw.push_back(0);
    for (int x = 0; x < side; x++) {
      uint8_t pixel[4] = {static_cast<uint8_t>(x * 255 / side), static_cast<uint8_t>(y * 255 / side),
                          128, static_cast<uint8_t>(x < side / 2 ? 0 : 255)};
      raw.insert(raw.end(), pixel, pixel + 4);
    }
  }
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packed_size = packed.size();
  compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packed_size);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutWord(&header, static_cast<uint32_t>(side));
  PutWord(&header, static_cast<uint32_t>(side));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "IDAT", packed);
  PutChunk(&png, "IEND", {});
  return png;
}

class DosRoomsTest : public TempDirTest {};

TEST_F(DosRoomsTest, TakesEveryBitmapAndPngEntry) {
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
      {"PNG of zeros", RawEntry{32, 32, 32, png}, "Cannot read PNG image: its header is invalid."},
      {"PNG 256x256", RawEntry{0, 0, 32, RampPng(256)}, ""},
      {"PNG 20x20", RawEntry{20, 20, 32, RampPng(20)}, ""},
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

// The window is taken once the header is read, before any row is drawn;
// without it the import ends there with the memory's message and nothing
// is added. A block given back lets the next run import the entry.
TEST_F(DosRoomsTest, APngEntryWithoutItsWindowSaysMemoryIsShort) {
  ASSERT_TRUE(WriteFileBytes("test.ico", IconOf({RawEntry{32, 32, 32, RampPng(32)}})));
  std::vector<FarBlock> taken;
  FarBlock block;
  while (TakeFarBlock(kFarBlockMostBytes, &block)) taken.push_back(block);
  std::string out;
  EXPECT_EQ(1, RunPixtak({"pixtak", "test.ico"}, "y", &out));
  EXPECT_EQ("Not enough memory for this image.", out);
  EXPECT_TRUE(ReadFileBytes("iconlib.xx").empty());
  for (FarBlock& held : taken) ReleaseFarBlock(&held);
  EXPECT_EQ(0, RunPixtak({"pixtak", "test.ico"}, "y", &out));
  EXPECT_EQ(kIconRecordBytes, static_cast<int>(ReadFileBytes("iconlib.xx").size()));
}

}  // namespace
