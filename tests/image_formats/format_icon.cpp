/*
 * Builds icon images byte by byte for the import tests, and the library record each import should
 * leave. The image builders append little-endian fields and bottom-up rows to a byte vector, and
 * IconOf then sets a directory in front of finished images, whose sizes give it the offsets.
 * LayoutBitmap starts from TrueColourBitmap's output and takes over its AND mask, and its pixel
 * rows too unless the compression is 3. A header may claim another size than the image has, but
 * the rows follow the real width and height.
 */
#include "tests/image_formats/format_icon.h"

#include "platform/graphics_kit.h"

#include <cstddef>

namespace {

void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
}

// Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 is 4,
// so 16 bytes of which 15 hold pixels.
int RowBytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

std::vector<uint8_t> IconOf(const std::vector<RawEntry>& entries) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<int>(entries.size()));
  // Image data starts after the 6-byte header and 16 bytes per entry, at 38 for two entries. The
  // offsets hold only while the last loop appends the data in entry order.
  int32_t offset = 6 + 16 * static_cast<int32_t>(entries.size());
  for (const RawEntry& e : entries) {
    out.push_back(e.width_byte);
    out.push_back(e.height_byte);
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, e.bit_count);
    Put32(out, static_cast<int32_t>(e.data.size()));
    Put32(out, offset);
    offset += static_cast<int32_t>(e.data.size());
  }
  for (const RawEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

std::vector<uint8_t> TrueColourBitmap(int width, int height, int bits,
                                      const std::vector<uint8_t>& rgba,
                                      const std::vector<uint8_t>& transparent) {
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, width);
  Put32(out, 2 * height);
  Put16(out, 1);
  Put16(out, bits);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * width + x)];
      if (bits == 16) {
        // Red 255 becomes 31 << 10, or 0x7C00; bit 15 stays clear.
        Put16(row, ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
      } else {
        row.push_back(p[2]);
        row.push_back(p[1]);
        row.push_back(p[0]);
        if (bits == 32) row.push_back(p[3]);
      }
    }
    row.resize(static_cast<size_t>(RowBytes(width, bits)), 0xEE);  // fill that must be skipped
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(static_cast<size_t>(RowBytes(width, 1)), 0);
    // The leftmost pixel is the top bit of its byte: x = 0 sets 0x80 in byte 0, x = 9 sets 0x40 in
    // byte 1.
    for (int x = 0; x < width; ++x)
      if (transparent[static_cast<size_t>(y) * width + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

namespace {

void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits,
                   const BitmapLayout& layout, int32_t clr_used) {
  Put32(out, layout.header_bytes);
  // Zero counts as a claimed size and is written as it is; only a negative value falls back to the
  // image's own.
  Put32(out, layout.bi_width >= 0 ? layout.bi_width : width);
  Put32(out, layout.bi_height >= 0 ? layout.bi_height : 2 * height);
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, layout.compression);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, clr_used);
  Put32(out, 0);
  if (layout.header_bytes > 40) {
    for (uint32_t mask : layout.masks) Put32(out, static_cast<int32_t>(mask));
    // 40 bytes and four masks make 56, so the header must be the last thing in out. A size of 52
    // cuts the alpha mask off again, 108 adds 52 zero bytes.
    out.resize(out.size() - 56 + static_cast<size_t>(layout.header_bytes), 0);
  } else if (layout.compression == 3) {
    for (int k = 0; k < 3; ++k) Put32(out, static_cast<int32_t>(layout.masks[k]));
  }
}

// The component value placed in its mask: the top bits that fit.
uint32_t Placed(uint8_t value, uint32_t mask) {
  // Without a set bit the search for the lowest one below would not end within the word.
  if (mask == 0) return 0;
  // Finds the lowest set bit and the length of the run above it, which may be 8 at most for the
  // shift below. The limit of 32 stops the run of a mask such as 0xFF000000.
  int shift = 0, bits = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u)) ++bits;
  // With mask 0x07E0 (shift 5, 6 bits) the value 64 gives 16 << 5, or 0x0200.
  return (static_cast<uint32_t>(value) >> (8 - bits)) << shift;
}

void PutOpaqueMask(std::vector<uint8_t>& out, int width, int height) {
  out.resize(out.size() + static_cast<size_t>(RowBytes(width, 1) * height), 0);
}

}  // namespace

std::vector<uint8_t> LayoutBitmap(int width, int height, int bits, const BitmapLayout& layout,
                                  const std::vector<uint8_t>& rgba,
                                  const std::vector<uint8_t>& transparent) {
  std::vector<uint8_t> plain = TrueColourBitmap(width, height, bits, rgba, transparent);
  std::vector<uint8_t> out;
  PutInfoHeader(out, width, height, bits, layout, 0);
  size_t rows = static_cast<size_t>(RowBytes(width, bits) * height);
  if (layout.compression != 3) {
    out.insert(out.end(), plain.begin() + 40, plain.begin() + 40 + static_cast<long>(rows));
  } else {
    for (int y = height - 1; y >= 0; --y) {
      std::vector<uint8_t> row;
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * width + x)];
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k) word |= Placed(p[k], layout.masks[k]);
        for (int i = 0; i < bits / 8; ++i) row.push_back(static_cast<uint8_t>(word >> (8 * i)));
      }
      row.resize(static_cast<size_t>(RowBytes(width, bits)), 0xEE);
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  // What follows the header and rows in plain is the AND mask; without it the image ends at its
  // last pixel row.
  if (layout.with_mask) out.insert(out.end(), plain.begin() + 40 + static_cast<long>(rows), plain.end());
  return out;
}

std::vector<uint8_t> IndexedBitmap(int width, int height, int bits,
                                   const std::vector<std::vector<uint8_t>>& colours,
                                   int32_t clr_used, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  PutInfoHeader(out, width, height, bits, BitmapLayout(), clr_used);
  // Table entries are stored blue, green, red and a zero byte.
  for (const std::vector<uint8_t>& c : colours) out.insert(out.end(), {c[2], c[1], c[0], 0});
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(static_cast<size_t>(RowBytes(width, bits)), 0);
    for (int x = 0; x < width; ++x) {
      // At 4 bits the left pixel of a pair takes the high half: indices 1 and 2 make 0x12.
      uint8_t index = pixels[static_cast<size_t>(y) * width + x];
      if (bits == 8)
        row[x] = index;
      else
        row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  PutOpaqueMask(out, width, height);
  return out;
}

std::vector<uint8_t> RecordOf(int width, int height, const std::vector<uint8_t>& composed) {
  std::vector<uint8_t> block;
  // The block's header holds each size less one, so 5x3 starts with the bytes 4, 0, 2, 0.
  Put16(block, width - 1);
  Put16(block, height - 1);
  block.insert(block.end(), composed.begin(), composed.end());
  std::vector<uint8_t> record(4 + 32 * 32);
  ResizeBlock(32, 32, block.data(), record.data());
  return record;
}
