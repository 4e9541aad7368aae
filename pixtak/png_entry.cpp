#include "pixtak/png_entry.h"

#include "pixtak/icon_compose.h"
#include "pixtak/icon_rows.h"
#include "pixtak/image_rooms.h"
#include "pixtak/true_colour.h"
#include "platform/progress.h"

#include <cstring>

namespace {

// The entry's bytes as the decoder reads them: from where the stream was
// put, at most left more, read kXorStreamBytes at a time into the XOR
// rows' buffer and handed on from there (held bytes from at on).
struct EntryBytes {
  FILE* file;
  int32_t left;
  int32_t given;
  uint8_t* staged;
  int32_t at;
  int32_t held;
};

int32_t ReadEntryBytes(void* context, uint8_t* into, int32_t bytes) {
  EntryBytes* source = static_cast<EntryBytes*>(context);
  if (bytes <= 0) return 0;
  if (source->at == source->held) {
    int32_t want = source->left < kXorStreamBytes ? source->left : kXorStreamBytes;
    if (want <= 0) return 0;
    int32_t got = static_cast<int32_t>(
        fread(source->staged, 1, static_cast<size_t>(want), source->file));
    if (got <= 0) return 0;
    source->left -= got;
    source->at = 0;
    source->held = got;
  }
  int32_t count = source->held - source->at;
  if (count > bytes) count = bytes;
  memcpy(into, source->staged + source->at, static_cast<size_t>(count));
  source->at += count;
  source->given += count;
  return count;
}

void BeginRows(void* context, const PngImageInfo* info) {
  PngComposition* composition = static_cast<PngComposition*>(context);
  composition->width = static_cast<int16_t>(info->width);
  composition->height = static_cast<int16_t>(info->height);
  composition->mask_row_bytes = static_cast<int16_t>(PaddedRowBytes(info->width, 1));
  composition->filled = 0;
  composition->drawn_from = 0;
  composition->drawn_to = -1;
}

void NoteDrawn(PngComposition* composition, int16_t first_y, int16_t last_y) {
  if (composition->drawn_from > composition->drawn_to) {
    composition->drawn_from = first_y;
    composition->drawn_to = last_y;
    return;
  }
  if (first_y < composition->drawn_from) composition->drawn_from = first_y;
  if (last_y > composition->drawn_to) composition->drawn_to = last_y;
}

// A whole row goes the way of every composed row; a pass's pixels are set
// into the row on the screen, whose area is first made background so that
// the pixels no pass has reached yet and the fill columns are what a whole
// composition leaves there.
void TakeRow(void* context, int32_t y, int32_t first, int32_t step, int32_t count,
             const uint8_t* rgba) {
  PngComposition* composition = static_cast<PngComposition*>(context);
  if (y < 0 || y >= composition->height || composition->width > kLargestImageSide) return;
  ProgressStep();
  int16_t row_y = static_cast<int16_t>(y);
  if (first == 0 && step == 1 && count == composition->width) {
    PutTrueColourRow(row_y, rgba, composition->width, kRowRgbaAlpha, nullptr,
                     composition->mask_row_bytes);
    NoteDrawn(composition, row_y, row_y);
    return;
  }
  if (!composition->filled) {
    EraseRows(static_cast<int16_t>(8 * composition->mask_row_bytes), 0,
              static_cast<int16_t>(composition->height - 1));
    composition->filled = 1;
    NoteDrawn(composition, 0, static_cast<int16_t>(composition->height - 1));
  }
  if (first + (count - 1) * step >= composition->width) return;
  PutRgbaPixels(row_y, first, step, count, rgba);
}

// A PNG decoder's result as the reader's.
IconReadResult PngFailure(int result) {
  switch (result) {
    case kPngBadHeader:
      return kIconPngBadHeader;
    case kPngTooLarge:
      return kIconPngTooLarge;
    // Under DOS the inflate window beyond the data segment; it is taken
    // before any row is drawn.
    case kPngNoRoom:
      return kIconNoMemory;
    case kPngTruncated:
      return kIconPngTruncated;
    case kPngUnsupported:
      return kIconPngUnsupported;
    default:
      return kIconPngCorrupt;
  }
}

// The fields of a PNG's header chunk (IHDR), which stands where an info
// header would.
enum { kPngHeaderFieldBytes = 13 };

// Decodes the entry from its offset, at most limit bytes of it.
int DecodeEntry(FILE* file, const IconImage* image, int32_t limit, PngComposition* composition,
                EntryBytes* bytes, PngImageInfo* png) {
  bytes->file = file;
  bytes->left = limit;
  bytes->given = 0;
  bytes->staged = XorStreamRoom();
  bytes->at = 0;
  bytes->held = 0;
  PngByteSource source = {ReadEntryBytes, bytes};
  PngRowSink sink;
  StartPngComposition(composition, &sink);
  // After a failed seek the bytes are read from where the stream stands,
  // as the info header was.
  fseek(file, image->entry.dwImageOffset, SEEK_SET);
  return DecodePngRows(&source, &sink, png);
}

}  // namespace

void StartPngComposition(PngComposition* composition, PngRowSink* sink) {
  memset(composition, 0, sizeof *composition);
  composition->drawn_to = -1;
  sink->begin = BeginRows;
  sink->row = TakeRow;
  sink->context = composition;
}

void ForgetPngComposition(const PngComposition* composition) {
  EraseRows(static_cast<int16_t>(8 * composition->mask_row_bytes), composition->drawn_from,
            composition->drawn_to);
}

// Reading by the stated size keeps the cost of an entry its own, whatever
// follows it in the file.
IconReadResult ReadPngEntry(FILE* file, IconImage* image) {
  int32_t limit = image->png_limit;
  int32_t stated = image->entry.dwBytesInRes;
  bool within = stated > 0 && stated < limit;
  PngComposition composition;
  EntryBytes bytes;
  PngImageInfo png;
  int result = DecodeEntry(file, image, within ? stated : limit, &composition, &bytes, &png);
  if (result == kPngTruncated && within) {
    ForgetPngComposition(&composition);
    result = DecodeEntry(file, image, limit, &composition, &bytes, &png);
  }
  bool too_many = result == kPngTruncated && bytes.given == limit;
  if (result == kPngOk && (png.width > image->max_side || png.height > image->max_side))
    result = kPngTooLarge;
  if (result != kPngOk) {
    ForgetPngComposition(&composition);
    return too_many ? kIconPngTooManyBytes : PngFailure(result);
  }
  // The header lines show what the PNG tells: its size and depth, one
  // plane, and its header chunk's length; the rest of the info header has
  // no counterpart and stays 0.
  memset(&image->info, 0, sizeof image->info);
  image->info.biSize = kPngHeaderFieldBytes;
  image->info.biWidth = png.width;
  image->info.biHeight = png.height;
  image->info.biPlanes = 1;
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
