#include "pixtak/icon_file.h"

#include "pixtak/icon_rows.h"
#include "pixtak/little_endian.h"
#include "pixtak/png_entry.h"
#include "pixtak/true_colour.h"
#include "platform/png_image.h"
#include "platform/regular_file.h"

#include <cstdio>
#include <cstring>

void DecodeIconDir(const uint8_t* bytes, ICONDIR* dir) {
  dir->idReserved = ReadLe16(bytes + 0);
  dir->idType = ReadLeSigned16(bytes + 2);
  dir->idCount = ReadLeSigned16(bytes + 4);
}

void DecodeIconDirEntry(const uint8_t* bytes, ICONDIRENTRY* entry) {
  entry->bWidth = bytes[0];
  entry->bHeight = bytes[1];
  entry->bColorCount = bytes[2];
  entry->bReserved = bytes[3];
  entry->wPlanes = ReadLeSigned16(bytes + 4);
  entry->wBitCount = ReadLeSigned16(bytes + 6);
  entry->dwBytesInRes = ReadLeSigned32(bytes + 8);
  entry->dwImageOffset = ReadLeSigned32(bytes + 12);
}

void DecodeInfoHeader(const uint8_t* bytes, BITMAPINFOHEADER* info) {
  info->biSize = ReadLeSigned32(bytes + 0);
  info->biWidth = ReadLeSigned32(bytes + 4);
  info->biHeight = ReadLeSigned32(bytes + 8);
  info->biPlanes = ReadLeSigned16(bytes + 12);
  info->biBitCount = ReadLeSigned16(bytes + 14);
  info->biCompression = ReadLeSigned32(bytes + 16);
  info->biSizeImage = ReadLeSigned32(bytes + 20);
  info->biXPelsPerMeter = ReadLeSigned32(bytes + 24);
  info->biYPelsPerMeter = ReadLeSigned32(bytes + 28);
  info->biClrUsed = ReadLeSigned32(bytes + 32);
  info->biClrImportant = ReadLeSigned32(bytes + 36);
}

// A PNG or BMP file where an icon file was named: the PNG signature, or a
// BMP file header ("BM") followed by an info header size there is. An icon
// file whose unused first field held "BM" would also need an entry of just
// such a length to be taken for one. The stream is put back after the
// ICONDIR.
static IconReadResult ImageFileSignature(FILE* file, const uint8_t* dir_bytes) {
  static const uint8_t kPngStart[kIconDirBytes] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A};
  bool png = memcmp(dir_bytes, kPngStart, kIconDirBytes) == 0;
  bool bmp = dir_bytes[0] == 'B' && dir_bytes[1] == 'M';
  if (!png && !bmp) return kIconRead;
  uint8_t more[12] = {0};
  size_t got = fread(more, 1, sizeof more, file);
  fseek(file, kIconDirBytes, SEEK_SET);
  if (png) {
    return got >= 2 && more[0] == 0x1A && more[1] == 0x0A ? kIconFileIsPng : kIconRead;
  }
  int32_t header = got >= 12 ? ReadLeSigned32(more + 8) : 0;
  bool known = header == 12 || header == 40 || header == 52 || header == 56 ||
               header == 64 || header == 108 || header == 124;
  return known ? kIconFileIsBmp : kIconRead;
}

IconReadResult ReadIconDirectory(const char* path, FILE** file, ICONDIR* dir) {
  uint8_t bytes[kIconDirEntryBytes];
  // A directory, a named pipe or a device is not an icon file, and opening
  // or reading one could wait forever.
  FILE* f = OpenRegularFile(path);
  if (f == nullptr) return kIconCannotOpen;
  if (fread(bytes, kIconDirBytes, 1, f) != 1) {
    fclose(f);
    return kIconNoHeader;
  }
  IconReadResult signature = ImageFileSignature(f, bytes);
  if (signature != kIconRead) {
    fclose(f);
    return signature;
  }
  DecodeIconDir(bytes, dir);
  // Every entry must be there before the first image is shown; the
  // entries themselves are fetched again image by image.
  for (int16_t k = 0; k < dir->idCount; k++) {
    if (fread(bytes, kIconDirEntryBytes, 1, f) != 1) {
      fclose(f);
      return kIconNoEntry;
    }
  }
  *file = f;
  return kIconRead;
}

// Fetches entry index again and leaves the stream at its image. An image
// whose offset cannot be sought to is read from where the stream stood
// before, as if the entry had been held in memory all along.
static bool ReadDirectoryEntry(FILE* file, int16_t index, ICONDIRENTRY* entry) {
  uint8_t bytes[kIconDirEntryBytes];
  long resume = ftell(file);
  long offset = kIconDirBytes + static_cast<long>(kIconDirEntryBytes) * index;
  if (fseek(file, offset, SEEK_SET) != 0 ||
      fread(bytes, kIconDirEntryBytes, 1, file) != 1)
    return false;
  DecodeIconDirEntry(bytes, entry);
  if (fseek(file, entry->dwImageOffset, SEEK_SET) != 0 && resume >= 0)
    fseek(file, resume, SEEK_SET);
  return true;
}

int16_t EntrySide(uint8_t stored) { return stored == 0 ? 256 : stored; }

void AttachImageRooms(IconImage* image, const ImageRooms* rooms) {
  image->max_side = static_cast<int16_t>(rooms->max_side);
  image->png_limit = rooms->png_limit;
}

IconReadResult CheckImageSupported(int32_t width, int32_t height,
                                   const BITMAPINFOHEADER* info, const IconImage* image) {
  const PixelFormat* format = BitmapPixelFormat(info->biBitCount);
  if (format == nullptr) return kIconDepthRefused;
  if (width > image->max_side || height > image->max_side) return kIconSizeRefused;
  return kIconRead;
}

// Reads stored entries of the colour table; the rest of its colour count
// is black, as indices past a short table are. The entries come a chunk
// a read, as each read of the stream has a fixed cost several times that
// of decoding an entry.
enum { kColourChunkEntries = 32 };
static bool ReadColourTable(FILE* file, int16_t stored, IconImage* image) {
  uint8_t bytes[kColourChunkEntries * kRgbQuadBytes];
  RGBQUAD* quad = image->colour_table;
  for (int16_t k = 0; k < stored;) {
    int16_t count = static_cast<int16_t>(stored - k);
    if (count > kColourChunkEntries) count = kColourChunkEntries;
    if (fread(bytes, kRgbQuadBytes, static_cast<size_t>(count), file) !=
        static_cast<size_t>(count))
      return false;
    const uint8_t* from = bytes;
    for (int16_t i = 0; i < count; i++, quad++, from += kRgbQuadBytes) {
      quad->rgbBlue = from[0];
      quad->rgbGreen = from[1];
      quad->rgbRed = from[2];
      quad->rgbReserved = from[3];
    }
    k = static_cast<int16_t>(k + count);
  }
  for (int16_t k = stored; k < image->colour_count; k++, quad++) {
    quad->rgbBlue = 0;
    quad->rgbGreen = 0;
    quad->rgbRed = 0;
    quad->rgbReserved = 0;
  }
  return true;
}

// The stream position after the image and the file's length, for the
// question screen; the stream is left at the first of them.
static void NoteReadPosition(FILE* file, IconImage* image) {
  long position = ftell(file);
  image->read_position = static_cast<int32_t>(position);
  fseek(file, 0, SEEK_END);
  image->file_size = static_cast<int32_t>(ftell(file));
  if (position >= 0) fseek(file, position, SEEK_SET);
}

static bool KnownInfoHeaderSize(int32_t bytes) {
  return bytes == 40 || bytes == 52 || bytes == 56 || bytes == 108 || bytes == 124;
}

// The rest of an info header longer than 40 bytes, and a bitfields image's
// masks, from it or from the 12 bytes after a 40-byte header. Without an
// alpha mask of its own, a 32-bit image keeps its alpha in the top byte
// where the colour masks leave it free, as plain 32-bit icons do.
static IconReadResult ReadHeaderRest(FILE* file, bool bitfields, BitfieldMasks* masks,
                                     const IconImage* image) {
  uint8_t rest[kLargestInfoHeaderBytes - kInfoHeaderBytes];
  size_t extra = static_cast<size_t>(image->info.biSize - kInfoHeaderBytes);
  if (extra > 0 && fread(rest, extra, 1, file) != 1) return kIconNoInfoHeader;
  if (!bitfields) return kIconRead;
  if (extra == 0) {
    extra = kBitfieldMaskBytes;
    if (fread(rest, kBitfieldMaskBytes, 1, file) != 1) return kIconNoColourTable;
  }
  for (int k = 0; k < 3; k++) masks->mask[k] = static_cast<uint32_t>(ReadLeSigned32(rest + 4 * k));
  masks->mask[3] = extra >= 16 ? static_cast<uint32_t>(ReadLeSigned32(rest + 12)) : 0;
  uint32_t colours = masks->mask[0] | masks->mask[1] | masks->mask[2];
  if (masks->mask[3] == 0 && image->info.biBitCount == 32 && (colours & 0xFF000000u) == 0)
    masks->mask[3] = 0xFF000000u;
  return kIconRead;
}

// The file's length, -1 when it cannot be told; the stream stays where it
// is.
static long FileLength(FILE* file) {
  long here = ftell(file);
  if (here < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
  long length = ftell(file);
  fseek(file, here, SEEK_SET);
  return length;
}

// 1 when the file reaches at least end bytes; the stream stays where it is.
static bool FileReaches(FILE* file, long end) { return FileLength(file) >= end; }

// The bitmap's own size where the directory's disagrees (see icon_file.h);
// table_bytes of colour table stand between the stream and the XOR rows.
static void TakeBitmapSize(FILE* file, int32_t table_bytes, const PixelFormat* format,
                           IconImage* image) {
  int32_t width = image->width;
  int32_t bitmap_width = image->info.biWidth;
  int32_t bitmap_height = image->info.biHeight;
  if (bitmap_width == width &&
      (bitmap_height == image->height || bitmap_height == 2 * image->height))
    return;
  int32_t height = bitmap_height / 2;
  if (bitmap_width < 1 || bitmap_width > kLargestImageSide || height < 1 ||
      height > kLargestImageSide)
    return;
  long here = ftell(file);
  if (here < 0) return;
  long rows = static_cast<long>(PaddedRowBytes(bitmap_width, format->row_bits)) * height;
  if (!FileReaches(file, here + table_bytes + rows)) return;
  image->width = static_cast<int16_t>(bitmap_width);
  image->height = static_cast<int16_t>(height);
}

static IconReadResult ReadBitmapImage(FILE* file, const uint8_t* header, IconImage* image) {
  DecodeInfoHeader(header, &image->info);
  image->png = 0;
  image->width = EntrySide(image->entry.bWidth);
  image->height = EntrySide(image->entry.bHeight);
  if (!KnownInfoHeaderSize(image->info.biSize)) return kIconInfoHeaderSizeRefused;
  const PixelFormat* format = BitmapPixelFormat(image->info.biBitCount);
  if (format == nullptr) return kIconDepthRefused;
  int32_t bits = image->info.biBitCount;
  bool bitfields =
      image->info.biCompression == kCompressionBitfields && (bits == 16 || bits == 32);
  if (image->info.biCompression != kCompressionNone && !bitfields)
    return kIconCompressionRefused;
  BitfieldMasks masks;
  IconReadResult rest = ReadHeaderRest(file, bitfields, &masks, image);
  if (rest != kIconRead) return rest;

  image->colour_count = format->colour_count;
  int32_t used = image->info.biClrUsed;
  int16_t stored = used >= 1 && used < format->colour_count ? static_cast<int16_t>(used)
                                                             : format->colour_count;
  TakeBitmapSize(file, stored * kRgbQuadBytes, format, image);
  IconReadResult supported =
      CheckImageSupported(image->width, image->height, &image->info, image);
  if (supported != kIconRead) return supported;
  if (!ReadColourTable(file, stored, image)) return kIconNoColourTable;

  // The rows stay in the file until they are composed: what a read of them
  // would find short, the file's length tells.
  int32_t height = image->height;
  image->xor_row_bytes = static_cast<int16_t>(PaddedRowBytes(image->width, format->row_bits));
  image->xor_count = image->xor_row_bytes * height;
  image->and_row_bytes = static_cast<int16_t>(AndRowBytes(image->width));
  image->and_count = static_cast<int16_t>(image->and_row_bytes * height);
  image->bitfields = bitfields;
  image->masks = masks;
  long here = ftell(file);
  long length = FileLength(file);
  if (here < 0 || length < here + image->xor_count) return kIconNoXorRows;
  image->xor_offset = static_cast<int32_t>(here);
  image->and_offset = image->xor_offset + image->xor_count;
  bool mask_whole = length >= static_cast<long>(image->and_offset) + image->and_count;
  // Its alpha makes the mask (pixtak/fixed_palette.h), so then none is needed.
  bool alpha = false;
  if (format->mask == kMaskAlphaIfAny && !FindImageAlpha(file, image, &alpha))
    return kIconNoXorRows;
  image->alpha_mask = alpha;
  if (!mask_whole && !alpha) return kIconNoAndMask;
  IconReadResult composed = ComposeBitmapRows(file, image);
  if (composed != kIconRead) return composed;
  // Where a whole read of the rows would have left the stream.
  long end = mask_whole ? static_cast<long>(image->and_offset) + image->and_count : length;
  fseek(file, end, SEEK_SET);
  image->read_position = static_cast<int32_t>(end);
  image->file_size = static_cast<int32_t>(length);
  return kIconRead;
}

IconReadResult ReadIconImage(FILE* file, int16_t index, IconImage* image) {
  uint8_t bytes[kInfoHeaderBytes];
  AttachImageRooms(image, ImageRoomsOfRun());
  if (!ReadDirectoryEntry(file, index, &image->entry)) return kIconNoEntry;
  if (fread(bytes, kInfoHeaderBytes, 1, file) != 1) return kIconNoInfoHeader;
  // A bitmap's read notes its position and the file's length itself.
  if (!IsPngSignature(bytes)) return ReadBitmapImage(file, bytes, image);
  IconReadResult read = ReadPngEntry(file, image);
  if (read != kIconRead) return read;
  NoteReadPosition(file, image);
  return kIconRead;
}
