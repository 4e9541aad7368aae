// The grid the records are shown in, on the screen (a page of 16 x 8 cells)
// and on an exported contact sheet (up to 16 across) alike: cells of 40 x 54 pixels, the record at (4, 4) inside
// a frame of colour 21 at (3, 3)-(36, 36), its number below it, centred,
// in colour 0 on the background.
#ifndef ICONLIB_RECORD_GRID_H
#define ICONLIB_RECORD_GRID_H

enum {
  kCellWidth = 40,
  kCellHeight = 54,
  kGridColumns = 16,  // 640 / 40
  kGridRows = 8,      // the screen's rows of cells, a status line below
  kRecordsPerPage = kGridColumns * kGridRows,
  kFrameAt = 3,
  kRecordAt = 4,
  kFrameEnd = 36,
  kNumberAt = 38,
  kFrameColour = 21,
  kNumberColour = 0,
};

// The x of a number's text within its cell; text holds the digits.
int NumberOffset(const char* text);

#endif
