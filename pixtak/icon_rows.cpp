#include "pixtak/icon_rows.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_compose.h"
#include "pixtak/image_rooms.h"
#include "pixtak/true_colour.h"
#include "platform/progress.h"

namespace {

// One byte more than the stream takes: the last 24-bit pixel is read as a
// word of four bytes (ComposeTrueColourRow).
uint8_t g_xor_buffer[kXorStreamBytes + 1];
uint8_t g_mask_buffer[kMaskStreamBytes];

// One stream of stored rows: where the next rows stand in the file and the
// rows of the buffer not yet taken. The streams of one file share where
// the file stands, so that a read that follows on from the last needs no
// seek, as each seek is a call to the platform.
struct RowStream {
  FILE* file;
  int32_t* file_at;   // the file's position, -1 when unknown
  int32_t next;       // offset of the first row not yet read
  int32_t row_bytes;
  int32_t rows_left;  // rows not yet read
  uint8_t* buffer;
  int32_t room_rows;
  int32_t held;       // rows in the buffer
  int32_t taken;      // of them, those already given
};

void StartStream(RowStream* stream, FILE* file, int32_t* file_at, int32_t offset,
                 int32_t row_bytes, int32_t rows, uint8_t* buffer, int32_t buffer_bytes) {
  stream->file = file;
  stream->file_at = file_at;
  stream->next = offset;
  stream->row_bytes = row_bytes;
  stream->rows_left = rows;
  stream->buffer = buffer;
  stream->room_rows = row_bytes > 0 ? buffer_bytes / row_bytes : 0;
  stream->held = 0;
  stream->taken = 0;
}

// The next stored row, or nullptr when it cannot be read whole.
uint8_t* NextRow(RowStream* stream) {
  if (stream->taken == stream->held) {
    int32_t rows = stream->rows_left < stream->room_rows ? stream->rows_left : stream->room_rows;
    if (rows <= 0) return nullptr;
    if (*stream->file_at != stream->next &&
        fseek(stream->file, stream->next, SEEK_SET) != 0) {
      *stream->file_at = -1;
      return nullptr;
    }
    size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(stream->row_bytes);
    size_t got = fread(stream->buffer, 1, bytes, stream->file);
    *stream->file_at = got == bytes ? static_cast<int32_t>(stream->next + bytes) : -1;
    if (got != bytes) return nullptr;
    stream->next += static_cast<int32_t>(bytes);
    stream->rows_left -= rows;
    stream->held = rows;
    stream->taken = 0;
  }
  return stream->buffer + stream->taken++ * stream->row_bytes;
}

// Where the stream stands, which the streams need not seek to; ftell asks
// the platform nothing.
int32_t FilePosition(FILE* file) {
  long at = ftell(file);
  return at >= 0 && at <= 0x7FFFFFFFL ? static_cast<int32_t>(at) : -1;
}

// The kind of a 24- or 32-bit image's rows, which are reduced and composed
// in one pass by their own loops; -1 for the other depths (PutIndexedRow).
int TrueColourKind(const IconImage* image) {
  if (image->info.biBitCount == 24) return kRowBgrMasked;
  if (image->info.biBitCount != 32) return -1;
  return image->alpha_mask ? kRowBgraAlpha : kRowBgraMasked;
}

}  // namespace

uint8_t* XorStreamRoom() { return g_xor_buffer; }

bool FindImageAlpha(FILE* file, const IconImage* image, bool* any) {
  *any = false;
  int32_t file_at = FilePosition(file);
  RowStream rows;
  StartStream(&rows, file, &file_at, image->xor_offset, image->xor_row_bytes, image->height,
              g_xor_buffer, kXorStreamBytes);
  for (int16_t r = 0; r < image->height; r++) {
    uint8_t* row = NextRow(&rows);
    if (row == nullptr) return false;
    if (image->bitfields)
      NormaliseBitfieldRows(row, rows.row_bytes, 32, image->width, 1, &image->masks);
    if (HasAlpha(row, rows.row_bytes, image->width, 1)) {
      *any = true;
      return true;
    }
  }
  return true;
}

IconReadResult ComposeBitmapRows(FILE* file, const IconImage* image) {
  const PixelFormat* format = BitmapPixelFormat(image->info.biBitCount);
  if (format == nullptr || image->width > kLargestImageSide) return kIconDepthRefused;
  uint8_t reduced[kColourTableRoom];
  ReduceColourTable(image, reduced);
  int32_t file_at = FilePosition(file);
  RowStream xor_rows, mask_rows;
  StartStream(&xor_rows, file, &file_at, image->xor_offset, image->xor_row_bytes,
              image->height, g_xor_buffer, kXorStreamBytes);
  StartStream(&mask_rows, file, &file_at, image->and_offset, image->and_row_bytes,
              image->height, g_mask_buffer, kMaskStreamBytes);
  int16_t width = image->width;
  int16_t bottom = static_cast<int16_t>(image->height - 1);
  int kind = TrueColourKind(image);
  IconReadResult result = kIconRead;
  int16_t r = 0;
  for (; r < image->height; r++) {
    ProgressStep();
    uint8_t* row = NextRow(&xor_rows);
    if (row == nullptr) {
      result = kIconNoXorRows;
      break;
    }
    if (image->bitfields)
      NormaliseBitfieldRows(row, xor_rows.row_bytes, image->info.biBitCount, width, 1,
                            &image->masks);
    int16_t y = static_cast<int16_t>(bottom - r);
    // An image whose alpha makes its mask reads no mask rows.
    const uint8_t* mask = nullptr;
    if (!image->alpha_mask) {
      mask = NextRow(&mask_rows);
      if (mask == nullptr) {
        result = kIconNoAndMask;
        break;
      }
    }
    if (kind >= 0) {
      PutTrueColourRow(y, row, width, static_cast<TrueColourRowKind>(kind), mask,
                       image->and_row_bytes);
      continue;
    }
    PutIndexedRow(y, row, width, image->info.biBitCount, reduced, mask, image->and_row_bytes);
  }
  // The rows drawn are the bottom r of the area.
  if (result != kIconRead)
    EraseRows(ComposedWidth(image), static_cast<int16_t>(image->height - r), bottom);
  return result;
}
