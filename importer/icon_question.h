// The question screen: the captured record at (304, 304) inside a box,
// every header field of the image as a line of text, how far the file has
// been read, and the question whether to add the record to "iconlib.xx".
#ifndef IMPORTER_ICON_QUESTION_H
#define IMPORTER_ICON_QUESTION_H

#include "importer/icon_file.h"

#include <cstdint>

// Draws the screen over a screen all in the background colour (the import
// leaves it so), waits for one character and appends the record on 'Y' or
// 'y' (importer/icon_library.h). 1 to go on with the next image; 0 after a
// failed append.
int InspectIcon(const uint8_t* record, const ICONDIR* dir, const IconImage* image);

#endif
