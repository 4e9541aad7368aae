#include "iconlib/library_show.h"

#include "iconlib/library_file.h"
#include "iconlib/record_grid.h"
#include "pixtak/fixed_palette.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"

#include <cstring>

enum { kStatusX = 8, kStatusY = kGridRows * kCellHeight + 14 };

// Keys as the console reads them; the cursor and paging keys arrive as 0
// and then their scan code.
enum {
  kEscape = 27,
  kScanPageUp = 73,
  kScanPageDown = 81,
  kScanLeft = 75,
  kScanRight = 77,
  kScanUp = 72,
  kScanDown = 80,
  kScanHome = 71,
  kScanEnd = 79,
};

static long PageCount(const IconLibrary* library) {
  long pages = (library->records + kRecordsPerPage - 1) / kRecordsPerPage;
  return pages > 0 ? pages : 1;
}

// 1, or 0 when a record cannot be read.
static int DrawLibraryPage(IconLibrary* library, long page) {
  FillDisplay(kBackground);
  IconRecord record;
  long first = page * kRecordsPerPage;
  for (int cell = 0; cell < kRecordsPerPage && first + cell < library->records; cell++) {
    if (!ReadRecord(library, first + cell, record)) return 0;
    // The pixels are drawn as the 32x32 they stand for, whatever the
    // header words claim.
    record[0] = kIconSide - 1;
    record[1] = 0;
    record[2] = kIconSide - 1;
    record[3] = 0;
    int16_t x = static_cast<int16_t>(cell % kGridColumns * kCellWidth);
    int16_t y = static_cast<int16_t>(cell / kGridColumns * kCellHeight);
    DrawBox(kModeSet, kFrameColour, static_cast<int16_t>(x + kFrameAt),
            static_cast<int16_t>(y + kFrameAt), static_cast<int16_t>(x + kFrameEnd),
            static_cast<int16_t>(y + kFrameEnd));
    PutBlock(kModeSet, static_cast<int16_t>(x + kRecordAt), static_cast<int16_t>(y + kRecordAt),
             record);
    char label[24];
    sprintf(label, "%ld", first + cell + 1);
    DrawText(kModeSet, kNumberColour, kBackground, label,
             static_cast<int16_t>(x + NumberOffset(label)), static_cast<int16_t>(y + kNumberAt));
  }
  char status[160];
  long pages = PageCount(library);
  if (library->records == 0)
    sprintf(status, "No records. Esc ends.");
  else
    sprintf(status, "Page %ld of %ld, records %ld to %ld. PgDn next, PgUp previous, Esc ends.",
            page + 1, pages, first + 1,
            first + kRecordsPerPage < library->records ? first + kRecordsPerPage
                                                       : library->records);
  DrawText(kModeSet, kNumberColour, kBackground, status, kStatusX, kStatusY);
  return 1;
}

// The page after a key: -1 for the end of the show.
static long PageAfterKey(long page, long pages) {
  int key = ConsoleReadChar();
  if (key == kEscape) return -1;
  if (key == ' ' || key == 'n' || key == 'N') return page + 1 < pages ? page + 1 : page;
  if (key == 'p' || key == 'P' || key == 8) return page > 0 ? page - 1 : page;
  if (key != 0) return page;
  int scan = ConsoleReadChar();
  if (scan == kScanPageDown || scan == kScanRight || scan == kScanDown)
    return page + 1 < pages ? page + 1 : page;
  if (scan == kScanPageUp || scan == kScanLeft || scan == kScanUp) return page > 0 ? page - 1 : page;
  if (scan == kScanHome) return 0;
  if (scan == kScanEnd) return pages - 1;
  return page;
}

int ShowLibrary(const char* name) {
  IconLibrary library;
  if (!OpenLibrary(name, &library)) return 1;
  if (DetectAdapter() == 0 || VideoMemoryKB() < kMinimumVideoKB || SetMode640x480() == 0) {
    CloseLibrary(&library);
    SayLine("Cannot show the records: no screen of 640x480 with 256 colours.");
    return 1;
  }
  LoadFixedPalette();
  long pages = PageCount(&library);
  long page = 0;
  int result = 0;
  while (page >= 0) {
    if (!DrawLibraryPage(&library, page)) {
      result = 1;
      break;
    }
    long next;
    do {
      next = PageAfterKey(page, pages);
    } while (next == page);
    page = next;
  }
  SetTextMode();
  CloseLibrary(&library);
  if (result != 0) SayLine("Cannot read icon library file.");
  return result;
}
