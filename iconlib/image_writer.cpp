/*
 * Picks an image format from a file name, scales the fixed palette to eight-bit levels and writes
 * indexed pixels as a BMP. The BMP goes out in file order, headers, palette, then rows, each row
 * fetched through the callback into the caller's buffer, so the whole image need not be in memory.
 * A failed row or write ends the work at once with -1; closing or removing the partial file is
 * left to the caller.
 */
#include "iconlib/image_writer.h"

#include "pixtak/fixed_palette.h"

#include <cstring>

// `ending` must be in lower case. A name that is nothing but the ending, such as ".bmp", does not
// match.
static int EndsWith(const char* name, const char* ending) {
  size_t length = strlen(name), tail = strlen(ending);
  if (length <= tail) return 0;
  for (size_t i = 0; i < tail; i++) {
    char c = name[length - tail + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return 0;
  }
  return 1;
}

ImageFormat FormatOfName(const char* name) {
  if (EndsWith(name, ".bmp")) return kFormatBmp;
  if (EndsWith(name, ".png")) return kFormatPng;
  return kFormatUnknown;
}

void BuildShownPalette(uint8_t* rgb) {
  BuildFixedPalette(rgb);
  for (int i = 0; i < kPaletteBytes; i++) {
    int level = rgb[i] & 63;
    // Adding 31, half of 63 rounded down, rounds to the nearest level: 32 gives (8160 + 31) / 63 =
    // 130.
    rgb[i] = static_cast<uint8_t>((level * 255 + 31) / 63);
  }
}

static void PutLe16(uint8_t* at, unsigned long value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

static void PutLe32(uint8_t* at, unsigned long value) {
  PutLe16(at, value & 0xFFFF);
  PutLe16(at + 2, (value >> 16) & 0xFFFF);
}

enum { kBmpFileHeaderBytes = 14, kBmpInfoHeaderBytes = 40, kBmpPaletteBytes = 1024 };

int WriteIndexedBmp(FILE* out, long width, long height, const uint8_t* rgb,
                    IndexedRowSource row_source, void* context, uint8_t* row) {
  // Rows are padded to whole 32-bit words; the image is stored from the
  // bottom row up.
  long stride = (width + 3) / 4 * 4;
  long offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + kBmpPaletteBytes;
  // Dividing the room left by the stride keeps offset + stride * height within a 32-bit long
  // without forming a product that could overflow. The test on width comes first, so the stride is
  // not zero here.
  if (width <= 0 || height <= 0 || height > (0x7FFFFFFFL - offset) / stride) return -1;
  uint8_t header[kBmpFileHeaderBytes + kBmpInfoHeaderBytes];
  memset(header, 0, sizeof header);
  header[0] = 'B';
  header[1] = 'M';
  PutLe32(header + 2, static_cast<unsigned long>(offset + stride * height));
  PutLe32(header + 10, static_cast<unsigned long>(offset));
  uint8_t* info = header + kBmpFileHeaderBytes;
  PutLe32(info, kBmpInfoHeaderBytes);
  PutLe32(info + 4, static_cast<unsigned long>(width));
  PutLe32(info + 8, static_cast<unsigned long>(height));
  PutLe16(info + 12, 1);
  PutLe16(info + 14, 8);
  PutLe32(info + 20, static_cast<unsigned long>(stride * height));
  PutLe32(info + 24, 2835);  // 72 dots per inch
  PutLe32(info + 28, 2835);
  PutLe32(info + 32, 256);
  if (fwrite(header, sizeof header, 1, out) != 1) return -1;
  uint8_t quad[4] = {0, 0, 0, 0};
  for (int i = 0; i < 256; i++) {
    // BMP palette entries are stored blue, green, red and a zero byte, the reverse of the order in
    // rgb.
    quad[0] = rgb[3 * i + 2];
    quad[1] = rgb[3 * i + 1];
    quad[2] = rgb[3 * i];
    if (fwrite(quad, 4, 1, out) != 1) return -1;
  }
  static const uint8_t kPad[3] = {0, 0, 0};
  for (long y = height - 1; y >= 0; y--) {
    if (row_source(context, y, row) != 0) return -1;
    if (fwrite(row, 1, static_cast<size_t>(width), out) != static_cast<size_t>(width)) return -1;
    // A width of 10 has a stride of 12 and gets 2 bytes of padding; it is never more than the 3
    // that kPad holds.
    if (stride > width && fwrite(kPad, 1, static_cast<size_t>(stride - width), out) !=
                              static_cast<size_t>(stride - width))
      return -1;
  }
  return 0;
}
