// The question screen: the captured record at (304, 304) inside a box,
// every header field of the image as a line of text, how far the file has
// been read, and the question whether to add the record to "iconlib.xx".
#ifndef IMPORTER_ICON_QUESTION_H
#define IMPORTER_ICON_QUESTION_H

#include "importer/icon_file.h"

#include <cstdint>

// Shows the screen, waits for one character and appends the record on 'Y'
// or 'y'. 1 to go on with the next image; 0 after a failed append.
int InspectIcon(const uint8_t* record, const ICONDIR* dir, const IconImage* image);

// Appends the 1028-byte record to "iconlib.xx" in the current directory.
// A write that does not complete is undone: the file is cut back to its
// former length, so the library stays a whole number of records. 1 on
// success, 0 after its message.
int AppendIconRecord(const uint8_t* record);

#endif
