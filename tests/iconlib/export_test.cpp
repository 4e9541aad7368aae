// export: the image's pixels read back from the file (BMP by hand, PNG by
// the system's library) and compared, through the palette as the screen
// shows it, with the records' bytes.
#include <png.h>

#include <cstdio>

#include "tests/iconlib/library_fixture.h"

namespace {

using Export = LibraryDirectory;

struct Image {
  long width = 0, height = 0;
  std::vector<Rgb> pixels;  // rows from the top
  Rgb At(long x, long y) const { return pixels[y * width + x]; }
};

long Le(const std::string& bytes, size_t at, int count) {
  unsigned long value = 0;
  for (int i = count - 1; i >= 0; i--) value = value << 8 | (unsigned char)bytes[at + i];
  return static_cast<long>(value);
}

Image ReadBmp(const std::string& bytes) {
  Image image;
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le(bytes, 2, 4), static_cast<long>(bytes.size()));
  EXPECT_EQ(Le(bytes, 28, 2), 8);  // bits per pixel
  EXPECT_EQ(Le(bytes, 30, 4), 0);  // no compression
  image.width = Le(bytes, 18, 4);
  image.height = Le(bytes, 22, 4);
  long offset = Le(bytes, 10, 4);
  long stride = (image.width + 3) / 4 * 4;
  if (static_cast<long>(bytes.size()) != offset + stride * image.height) {
    ADD_FAILURE() << "size " << bytes.size();
    return image;
  }
  for (long y = 0; y < image.height; y++) {
    size_t row = offset + (image.height - 1 - y) * stride;
    for (long x = 0; x < image.width; x++) {
      size_t quad = 54 + 4 * (unsigned char)bytes[row + x];
      image.pixels.push_back({(unsigned char)bytes[quad + 2], (unsigned char)bytes[quad + 1],
                              (unsigned char)bytes[quad]});
    }
  }
  return image;
}

Image ReadPng(const std::filesystem::path& path) {
  Image image;
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    ADD_FAILURE() << "not a PNG image";
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "PNG image not read";
    return image;
  }
  image.width = png.width;
  image.height = png.height;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) image.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  return image;
}

// The record's 32x32 pixels at (left, top) of the image.
void ExpectRecordAt(const Image& image, const std::string& record, long left, long top) {
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 32; x++) {
      Rgb want = ShownColour((unsigned char)record[4 + y * 32 + x]);
      ASSERT_EQ(image.At(left + x, top + y), want) << "pixel " << x << "," << y;
    }
  }
}

TEST(ShownPalette, TellingEntriesAreTheRegistersScaledToEightBits) {
  EXPECT_EQ(ShownColour(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(ShownColour(63), (Rgb{255, 255, 255}));
  EXPECT_EQ(ShownColour(48), (Rgb{255, 0, 0}));
  EXPECT_EQ(ShownColour(21), (Rgb{85, 85, 85}));
  // Stored (254, 2, 2), shown (62, 2, 2).
  EXPECT_EQ(ShownColour(225), (Rgb{251, 8, 8}));
  EXPECT_EQ(ShownColour(255), (Rgb{8, 251, 251}));
}

TEST_F(Export, OneRecordIsA32By32ImageInEitherFormat) {
  std::string library = TestLibrary(5);
  Write("iconlib.xx", library);
  ASSERT_EQ(Run({"export", "three.bmp", "3"}).code, 0);
  ASSERT_EQ(Run({"export", "iconlib.xx", "THREE.PNG", "3"}).code, 0);
  for (const Image& image : {ReadBmp(Read("three.bmp")), ReadPng(dir_ / "THREE.PNG")}) {
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    ExpectRecordAt(image, TestRecord(3), 0, 0);
  }
  EXPECT_EQ(Read("iconlib.xx"), library);
}

TEST_F(Export, SheetHoldsEveryRecordInItsCellWithItsNumber) {
  for (int records : {1, 5, 300}) {
    SCOPED_TRACE(records);
    Write("iconlib.xx", TestLibrary(records));
    ASSERT_EQ(Run({"export", "sheet.bmp"}).code, 0);
    ASSERT_EQ(Run({"export", "sheet.png"}).code, 0);
    long columns = records < 16 ? records : 16;
    long rows = (records + columns - 1) / columns;
    for (const Image& image : {ReadBmp(Read("sheet.bmp")), ReadPng(dir_ / "sheet.png")}) {
      ASSERT_EQ(image.width, columns * 40);
      ASSERT_EQ(image.height, rows * 54);
      for (int n = 1; n <= records; n++) {
        long left = (n - 1) % columns * 40, top = (n - 1) / columns * 54;
        ExpectRecordAt(image, TestRecord(n), left + 4, top + 4);
        EXPECT_EQ(image.At(left + 3, top + 3), ShownColour(21));
        // The number's row has ink (black) somewhere, the background elsewhere.
        int ink = 0;
        for (int x = 0; x < 40; x++) ink += image.At(left + x, top + 44) == ShownColour(0);
        EXPECT_GT(ink, 0) << "record " << n;
      }
      // The cells after the last record stay background.
      if (records % columns != 0) {
        EXPECT_EQ(image.At(image.width - 20, image.height - 20), ShownColour(255));
      }
    }
  }
}

TEST_F(Export, SheetOfTheGivenNumbersInTheirOrder) {
  Write("iconlib.xx", TestLibrary(5));
  ASSERT_EQ(Run({"export", "part.bmp", "5", "2", "5"}).code, 0);
  Image image = ReadBmp(Read("part.bmp"));
  ASSERT_EQ(image.width, 120);
  ExpectRecordAt(image, TestRecord(5), 4, 4);
  ExpectRecordAt(image, TestRecord(2), 44, 4);
  ExpectRecordAt(image, TestRecord(5), 84, 4);
}

TEST_F(Export, FailuresLeaveNoImage) {
  Write("iconlib.xx", TestLibrary(5));
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"export", "out.bmp", "6"}, "No record 6: the icon library file has records 1 to 5.\n"},
      {{"export", "out.bmp", "0"}, "No record 0: the icon library file has records 1 to 5.\n"},
      {{"export", "out.bmp", "2", "x"}, "Not a record number: x\n"},
      {{"export", "iconlib.xx", "out.gif"}, "The image's name must end in .bmp or .png.\n"},
      {{"export", "nosuch/out.bmp"}, "Cannot create image file.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunResult run = Run(c.args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(Files().size(), 1u);
  }
  Write("iconlib.xx", "");
  RunResult empty = Run({"export", "out.bmp"});
  EXPECT_EQ(empty.code, 1);
  EXPECT_EQ(empty.out, "Icon library file has no records to export.\n");
  EXPECT_FALSE(Exists("out.bmp"));
}

TEST_F(Export, FullDiskRemovesTheHalfWrittenImage) {
  Write("iconlib.xx", TestLibrary(300));
  RunResult run = Run({"export", "sheet.bmp"}, {"ICONLIB_TEST_FULL_DISK=sheet.bmp"},
                      ICONLIB_FAULTS_BINARY);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "Cannot write image file.\n");
  EXPECT_FALSE(Exists("sheet.bmp"));
}

}  // namespace
