// Fuzzes pixtak's reading of an icon file as fast as it can go: the
// directory, its entries and every image (all bit counts, PNG-compressed
// ones included), the colour reduction, the composition on the software
// kit's frame and the capture as a library record. The full-screen fills
// and the question screen are left out; the background is laid down only
// where the composition draws.
//
// Beyond what the sanitizers catch, every record must start with the
// header words 31, 31, and every one of its bytes must be one that the
// palette rule and the drawing modes can give for that image: the mask
// leaves the background 255 or sets 0, the XOR then puts in a palette
// index q, so a pixel is q where opaque and 255 - q where masked, with q
// from the colours the image can have. A refused or failed image must say
// why, and no run may leave a file open (the fuzzer checks the heap).
#include "pixtak/fixed_palette.h"
#include "platform/graphics_kit.h"
#include "pixtak/icon_compose.h"
#include "pixtak/icon_file.h"
#include "pixtak/icon_record.h"
#include "pixtak/import_icon_file.h"
#include "platform/soft_screen.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Enough images of one file to reach every path; further entries only
// repeat them and slow the fuzzer down.
enum { kImagesPerInput = 16, kBackground = 255 };

IconImage g_image;
uint8_t g_record[kIconRecordBytes];
MemoryFile g_icon;

[[noreturn]] void Fail(const char* what, long value) { FuzzFail("reader fuzz", what, value); }

// The background of the area the composition draws on: the image's rows,
// each as wide as its stored mask row.
// The area any image's composition can cover: the widest mask row, the
// largest side.
const long kAreaColumns = 8L * PaddedRowBytes(kLargestImageSide, 1);
const long kAreaRows = kLargestImageSide;

void LayBackground() {
  SoftScreen* screen = SoftScreenState();
  for (long y = 0; y < kAreaRows; ++y)
    memset(screen->pixels[y], kBackground, static_cast<size_t>(kAreaColumns));
}

bool AreaIsBackground() {
  const SoftScreen* screen = SoftScreenState();
  for (long y = 0; y < kAreaRows; ++y)
    for (long x = 0; x < kAreaColumns; ++x)
      if (screen->pixels[y][x] != kBackground) return false;
  return true;
}

uint8_t TopTwoBits(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint8_t>(16 * (red >> 6) + 4 * (green >> 6) + (blue >> 6));
}

// The palette indices the image's pixels can be reduced to: black and
// white for 1 bit, the entries of the colour table as the file holds it
// for 4 and 8 bits, any of the 64-colour cube for the rest.
void PossibleColours(const IconImage& image, const uint8_t* data, size_t size, bool* colours) {
  memset(colours, 0, 64 * sizeof *colours);
  int32_t bits = image.info.biBitCount;
  if (image.png || image.colour_count == 0) {
    if (!image.png && bits != 16 && bits != 24 && bits != 32) Fail("no colour table at bits", bits);
    for (int q = 0; q < 64; ++q) colours[q] = true;
    return;
  }
  if (bits == 1) {
    colours[0] = colours[63] = true;
    return;
  }
  if ((bits == 4) != (image.colour_count == 16) || (bits == 8) != (image.colour_count == 256))
    Fail("colour table of the wrong length at bits", bits);
  // The table lies just before the stored rows that end at the read
  // position; a biClrUsed below the depth's count stores that many entries,
  // and the indices past them are black.
  int32_t used = image.info.biClrUsed;
  int stored = used >= 1 && used < image.colour_count ? static_cast<int>(used) : image.colour_count;
  if (stored < image.colour_count) colours[0] = true;
  long table = static_cast<long>(image.read_position) - image.and_count - image.xor_count -
               4L * stored;
  if (table < kInfoHeaderBytes || table + 4L * stored > static_cast<long>(size))
    Fail("colour table outside the file at", table);
  for (int k = 0; k < stored; ++k) {
    const uint8_t* quad = data + table + 4 * k;
    colours[TopTwoBits(quad[2], quad[1], quad[0])] = true;
  }
}

void CheckRecord(const IconImage& image, const uint8_t* data, size_t size) {
  if (g_record[0] != 31 || g_record[1] != 0 || g_record[2] != 31 || g_record[3] != 0)
    Fail("record header not 31, 31", g_record[0] | g_record[2] << 8);
  bool colours[64];
  PossibleColours(image, data, size, colours);
  for (int i = kBlockHeaderBytes; i < kIconRecordBytes; ++i) {
    uint8_t pixel = g_record[i];
    bool opaque = pixel < 64 && colours[pixel];
    bool masked = pixel >= 192 && colours[255 - pixel];
    if (!opaque && !masked) Fail("record byte no rule gives", pixel);
  }
}

// One image as the import takes it; 0 when it is refused or fails.
int ReadOneImage(FILE* file, int16_t index, const uint8_t* data, size_t size) {
  long before = CapturedOutputLength();
  LayBackground();
  IconReadResult read = ReadIconImage(file, index, &g_image);
  if (read != kIconRead) {
    WriteReadFailure(read, g_icon.path, &g_image);
    if (CapturedOutputLength() == before) Fail("image failed without a message", index);
    if (!AreaIsBackground()) Fail("a failed read left rows on the screen", index);
    return 0;
  }
  // 128 is a byte no rule gives, so a byte the capture missed shows.
  memset(g_record, 128, sizeof g_record);
  CaptureIcon(g_image.width, g_image.height, g_record);
  CheckRecord(g_image, data, size);
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  (void)argc;
  (void)argv;
  CaptureStandardOutput();
  g_icon = MemoryFileCreate("input.ico");
  LoadFixedPalette();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int free_descriptor = LowestFreeDescriptor();
  MemoryFileReplace(g_icon, data, size);
  ClearCapturedOutput();
  FILE* file = nullptr;
  ICONDIR dir;
  IconReadResult opened = ReadIconDirectory(g_icon.path, &file, &dir);
  if (opened != kIconRead) {
    WriteReadFailure(opened, g_icon.path, &g_image);
    if (CapturedOutputLength() == 0) Fail("directory failed without a message", 0);
  } else {
    for (int16_t i = 0; i < dir.idCount && i < kImagesPerInput; i++)
      if (!ReadOneImage(file, i, data, size)) break;
    fclose(file);
  }
  if (LowestFreeDescriptor() != free_descriptor) Fail("a file left open", LowestFreeDescriptor());
  return 0;
}
