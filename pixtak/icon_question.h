// The question screen: the captured record at (304, 304) inside a box,
// every header field of the image as a line of text, how far the file has
// been read, and the question whether to add the record to "iconlib.xx".
#ifndef PIXTAK_ICON_QUESTION_H
#define PIXTAK_ICON_QUESTION_H

#include "pixtak/icon_file.h"

#include <cstdint>

// Draws the screen, waits for one character and appends the record on 'Y'
// or 'y' (pixtak/icon_library.h). 1 to go on with the next image; 0 after
// a failed append. The screen is either all in the background colour, or
// (QuestionScreenShown) still the last question screen but for the area
// that the composition of image drew and put back to the background: then
// only the lines that differ and those in that area are drawn, and the
// frame is the same as over a background screen.
int InspectIcon(const uint8_t* record, const ICONDIR* dir, const IconImage* image);
// Nonzero once a question screen has been drawn and until ForgetQuestionScreen.
int QuestionScreenShown(void);
// The screen no longer shows the last question screen (it was filled).
void ForgetQuestionScreen(void);

#endif
