#include "pixtak/icon_file.h"

#include "pixtak/little_endian.h"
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

// Fetches entry index again and puts the stream back where it stood, so
// that an image whose offset cannot be sought to is read from there, as
// if the entry had been held in memory all along.
static bool ReadDirectoryEntry(FILE* file, int16_t index, ICONDIRENTRY* entry) {
  uint8_t bytes[kIconDirEntryBytes];
  long resume = ftell(file);
  long offset = kIconDirBytes + static_cast<long>(kIconDirEntryBytes) * index;
  if (fseek(file, offset, SEEK_SET) != 0 ||
      fread(bytes, kIconDirEntryBytes, 1, file) != 1)
    return false;
  DecodeIconDirEntry(bytes, entry);
  if (resume >= 0) fseek(file, resume, SEEK_SET);
  return true;
}

int16_t EntrySide(uint8_t stored) { return stored == 0 ? 256 : stored; }

void AttachImageRooms(IconImage* image, const ImageRooms* rooms) {
  image->max_side = static_cast<int16_t>(rooms->max_side);
  image->xor_bytes = rooms->xor_bytes;
  image->xor_room = rooms->xor_room;
  image->and_bytes = rooms->and_bytes;
  image->and_room = rooms->and_room;
  image->pixels = rooms->pixels;
  image->pixel_room = rooms->pixel_room;
  image->png_bytes = rooms->png_bytes;
  image->png_room = rooms->png_room;
}

IconReadResult CheckImageSupported(int32_t width, int32_t height,
                                   const BITMAPINFOHEADER* info, const IconImage* image) {
  const PixelFormat* format = BitmapPixelFormat(info->biBitCount);
  if (format == nullptr) return kIconDepthRefused;
  if (width > image->max_side || height > image->max_side ||
      width * height > image->pixel_room ||
      PaddedRowBytes(width, format->row_bits) * height > image->xor_room ||
      AndRowBytes(width) * height > image->and_room)
    return kIconSizeRefused;
  return kIconRead;
}

static bool ReadColourTable(FILE* file, IconImage* image) {
  uint8_t bytes[kRgbQuadBytes];
  for (int16_t k = 0; k < image->colour_count; k++) {
    if (fread(bytes, kRgbQuadBytes, 1, file) != 1) return false;
    image->colour_table[k].rgbBlue = bytes[0];
    image->colour_table[k].rgbGreen = bytes[1];
    image->colour_table[k].rgbRed = bytes[2];
    image->colour_table[k].rgbReserved = bytes[3];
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

// A PNG decoder's result as the reader's.
static IconReadResult PngFailure(int result) {
  switch (result) {
    case kPngBadHeader:
      return kIconPngBadHeader;
    case kPngTooLarge:
    case kPngNoRoom:
      return kIconPngTooLarge;
    case kPngTruncated:
      return kIconPngTruncated;
    case kPngUnsupported:
      return kIconPngUnsupported;
    default:
      return kIconPngCorrupt;
  }
}

// A PNG entry is taken whole from its offset, as far as the file or the
// room goes, and decoded into RGBA rows in the XOR room; the stream is
// then put just behind the PNG's end. Without a PNG room none is read.
static IconReadResult ReadPngImage(FILE* file, IconImage* image) {
  if (image->png_room == 0) return kIconPngUnsupported;
  fseek(file, image->entry.dwImageOffset, SEEK_SET);
  size_t got = fread(image->png_bytes, 1, static_cast<size_t>(image->png_room), file);
  PngImageInfo png;
  int result = DecodePngImage(image->png_bytes, static_cast<int32_t>(got), image->xor_bytes,
                              image->xor_room, &png);
  if (result == kPngTruncated && got == static_cast<size_t>(image->png_room))
    return kIconPngTooManyBytes;
  if (result == kPngOk && (png.width > image->max_side || png.height > image->max_side))
    result = kPngTooLarge;
  if (result != kPngOk) return PngFailure(result);
  // The header lines show what the PNG tells; the rest of the info header
  // has no counterpart and stays 0.
  memset(&image->info, 0, sizeof image->info);
  image->info.biWidth = png.width;
  image->info.biHeight = png.height;
  image->info.biBitCount = png.bits_per_pixel;
  image->png = 1;
  image->width = static_cast<int16_t>(png.width);
  image->height = static_cast<int16_t>(png.height);
  const PixelFormat* format = PngPixelFormat();
  image->colour_count = format->colour_count;
  image->xor_row_bytes = static_cast<int16_t>(PaddedRowBytes(png.width, format->row_bits));
  image->xor_count = image->xor_row_bytes * png.height;
  image->and_row_bytes = static_cast<int16_t>(AndRowBytes(png.width));
  image->and_count = static_cast<int16_t>(image->and_row_bytes * png.height);
  fseek(file, static_cast<long>(image->entry.dwImageOffset) + png.data_bytes, SEEK_SET);
  return kIconRead;
}

static IconReadResult ReadBitmapImage(FILE* file, const uint8_t* header, IconImage* image) {
  DecodeInfoHeader(header, &image->info);
  image->png = 0;
  image->width = EntrySide(image->entry.bWidth);
  image->height = EntrySide(image->entry.bHeight);
  IconReadResult supported =
      CheckImageSupported(image->width, image->height, &image->info, image);
  if (supported != kIconRead) return supported;

  const PixelFormat* format = BitmapPixelFormat(image->info.biBitCount);
  image->colour_count = format->colour_count;
  if (!ReadColourTable(file, image)) return kIconNoColourTable;

  int32_t height = image->height;
  image->xor_row_bytes = static_cast<int16_t>(PaddedRowBytes(image->width, format->row_bits));
  image->xor_count = image->xor_row_bytes * height;
  if (fread(image->xor_bytes, 1, static_cast<size_t>(image->xor_count), file) !=
      static_cast<size_t>(image->xor_count))
    return kIconNoXorRows;
  image->and_row_bytes = static_cast<int16_t>(AndRowBytes(image->width));
  image->and_count = static_cast<int16_t>(image->and_row_bytes * height);
  if (fread(image->and_bytes, 1, image->and_count, file) !=
      static_cast<size_t>(image->and_count))
    return kIconNoAndMask;
  return kIconRead;
}

IconReadResult ReadIconImage(FILE* file, int16_t index, IconImage* image) {
  uint8_t bytes[kInfoHeaderBytes];
  AttachImageRooms(image, ImageRoomsOfRun());
  if (!ReadDirectoryEntry(file, index, &image->entry)) return kIconNoEntry;
  // A failed seek shows in the read that follows.
  fseek(file, image->entry.dwImageOffset, SEEK_SET);
  if (fread(bytes, kInfoHeaderBytes, 1, file) != 1) return kIconNoInfoHeader;
  IconReadResult read = IsPngSignature(bytes) ? ReadPngImage(file, image)
                                              : ReadBitmapImage(file, bytes, image);
  if (read != kIconRead) return read;
  NoteReadPosition(file, image);
  return kIconRead;
}
