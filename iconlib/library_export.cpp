// A contact sheet is made one row of cells at a time: the records of the
// row in hand are read once, and the image's rows come from them in
// whichever order the format stores its rows.
#include "iconlib/library_export.h"

#include "iconlib/image_writer.h"
#include "iconlib/library_file.h"
#include "iconlib/record_grid.h"
#include "iconlib/record_numbers.h"
#include "pixtak/fixed_palette.h"
#include "platform/common/font_8x14.h"
#include "platform/fresh_file.h"
#include "platform/graphics_kit.h"

#include <cstring>

namespace {

// What the row callbacks share between calls, reached through their context pointer. LoadBand
// fills records and labels for one row of cells and CellRow draws from them; an empty label marks
// a column without a record.
struct SheetSource {
  IconLibrary* library;
  char** numbers;  // the records in the sheet's order; none: all of them
  int count;
  long cells;
  long columns;
  long band;  // the row of cells held in records; -1 before the first
  uint8_t records[kGridColumns][kIconRecordBytes];
  char labels[kGridColumns][24];
};

// Static: too large for the stack of the DOS build.
SheetSource g_sheet;
// Sized for the widest sheet; narrower images use only the front of it.
uint8_t g_row[kGridColumns * kCellWidth];

// Gives the index from 0, while the user's numbers start at 1: with the numbers 5 and 2, cell 0 is
// record index 4. The parse result can be left unread because ExportRecords has put the list
// through CheckRecordNumbers before.
long RecordOfCell(const SheetSource& sheet, long cell) {
  if (sheet.count == 0) return cell;
  long number = 0;
  ParseRecordNumber(sheet.numbers[cell], &number);
  return number - 1;
}

int LoadBand(SheetSource* sheet, long band) {
  for (long column = 0; column < sheet->columns; column++) {
    long cell = band * sheet->columns + column;
    // Cleared before the test below, because the slot may still hold the label of the band before.
    // With 10 cells in 4 columns, band 2 holds cells 8 and 9, and its last two columns stay blank.
    sheet->labels[column][0] = '\0';
    if (cell >= sheet->cells) continue;
    long index = RecordOfCell(*sheet, cell);
    if (!ReadRecord(sheet->library, index, sheet->records[column])) return -1;
    sprintf(sheet->labels[column], "%ld", index + 1);
  }
  // Set only after every record of the band has been read, so a band that failed halfway is not
  // taken for a loaded one.
  sheet->band = band;
  return 0;
}

// Row `within` of one cell into out (kCellWidth bytes).
void CellRow(const SheetSource& sheet, long column, long within, uint8_t* out) {
  memset(out, kBackground, kCellWidth);
  const char* label = sheet.labels[column];
  if (label[0] == '\0') return;
  // From the top down a cell has a solid frame line, rows with the frame's two sides around the
  // record's pixels, a second solid line and the number. Rows outside these keep the background
  // laid down first.
  if (within == kFrameAt || within == kFrameEnd) {
    memset(out + kFrameAt, kFrameColour, kFrameEnd - kFrameAt + 1);
  } else if (within > kFrameAt && within < kFrameEnd) {
    out[kFrameAt] = kFrameColour;
    out[kFrameEnd] = kFrameColour;
    // Counts on the frame enclosing exactly kIconSide rows that begin at kRecordAt; with a taller
    // frame this would read outside the record's pixels.
    memcpy(out + kRecordAt,
           sheet.records[column] + kBlockHeaderBytes + (within - kRecordAt) * kIconSide,
           kIconSide);
  } else if (within >= kNumberAt && within < kNumberAt + kGlyphHeight) {
    int x = NumberOffset(label);
    for (const char* c = label; *c != '\0'; c++, x += kGlyphWidth) {
      // One byte is one row of the glyph, its highest bit the leftmost pixel.
      uint8_t bits = kFont8x14[static_cast<uint8_t>(*c)][within - kNumberAt];
      for (int bit = 0; bit < kGlyphWidth; bit++)
        out[x + bit] = static_cast<uint8_t>((bits & (0x80 >> bit)) ? int{kNumberColour} : int{kBackground});
    }
  }
}

int SheetRow(void* context, long y, uint8_t* row) {
  SheetSource* sheet = static_cast<SheetSource*>(context);
  long band = y / kCellHeight;
  // Rows of one band follow each other whether the image is written top down or bottom up, so each
  // band is loaded only once.
  if (band != sheet->band && LoadBand(sheet, band) != 0) return -1;
  for (long column = 0; column < sheet->columns; column++)
    CellRow(*sheet, column, y % kCellHeight, row + column * kCellWidth);
  return 0;
}

// One record alone, held in the sheet's first slot.
int RecordRow(void* context, long y, uint8_t* row) {
  SheetSource* sheet = static_cast<SheetSource*>(context);
  // Reads no record itself: LoadBand must have filled slot 0 before the first row is asked for.
  memcpy(row, sheet->records[0] + kBlockHeaderBytes + y * kIconSide, kIconSide);
  return 0;
}

int WriteImage(ImageFormat format, FILE* out, long width, long height,
               IndexedRowSource source) {
  uint8_t rgb[kPaletteBytes];
  BuildShownPalette(rgb);
  if (format == kFormatPng)
    return WriteIndexedPng(out, width, height, rgb, source, &g_sheet, g_row);
  return WriteIndexedBmp(out, width, height, rgb, source, &g_sheet, g_row);
}

}  // namespace

// The image's format is checked before the library is opened, and the record numbers before the
// image is created, so a refused command leaves no image behind. The result stays 1 until the
// image has been written and closed.
int ExportRecords(const char* name, const char* out_name, char** numbers, int count) {
  ImageFormat format = FormatOfName(out_name);
  if (format == kFormatUnknown) {
    SayLine("The image's name must end in .bmp or .png.");
    return 1;
  }
  if (format == kFormatPng && !PngExportAvailable()) {
    SayLine("Cannot write PNG images here; name the image .bmp.");
    return 1;
  }
  IconLibrary library;
  if (!OpenLibrary(name, &library)) return 1;
  int result = 1;
  long cells = count > 0 ? count : library.records;
  if (!CheckRecordNumbers(numbers, count, library.records)) {
  } else if (cells == 0) {
    SayLine("Icon library file has no records to export.");
  } else {
    g_sheet.library = &library;
    g_sheet.numbers = numbers;
    g_sheet.count = count;
    g_sheet.cells = cells;
    g_sheet.columns = cells < kGridColumns ? cells : long{kGridColumns};
    // No row has band -1, so the first row asked for loads its band instead of drawing from
    // unfilled slots.
    g_sheet.band = -1;
    FILE* out = CreateFreshFile(out_name);
    if (out == nullptr) {
      SayLine("Cannot create image file.");
    } else {
      int written;
      if (count == 1) {
        // With one number there is one cell and one column, so band 0 puts just that record into
        // slot 0, where RecordRow looks for it.
        written = LoadBand(&g_sheet, 0) == 0 &&
                  WriteImage(format, out, kIconSide, kIconSide, RecordRow) == 0;
      } else {
        // Rounds up so that a partly filled last band gets its rows: 10 cells in 4 columns give
        // (10 + 3) / 4 = 3 bands.
        long bands = (cells + g_sheet.columns - 1) / g_sheet.columns;
        written = WriteImage(format, out, g_sheet.columns * kCellWidth, bands * kCellHeight,
                             SheetRow) == 0;
      }
      // Buffered data may reach the disk only on closing, so a full disk can show up here first.
      if (fclose(out) != 0) written = 0;
      if (written) {
        result = 0;
      } else {
        // Comes after fclose, since some platforms do not remove an open file.
        remove(out_name);
        SayLine("Cannot write image file.");
      }
    }
  }
  CloseLibrary(&library);
  return result;
}
