// The question screen: the captured record at (304, 304) inside a box,
// every header field of the image as a line of text, how far the file has
// been read, and the question whether to add the record to "iconlib.xx".
#ifndef PIXTAK_ICON_QUESTION_H
#define PIXTAK_ICON_QUESTION_H

#include "pixtak/icon_file.h"

#include <cstdint>

// Draws the screen and waits for one character typed while it is shown:
// true when it is 'Y' or 'y', the answer to add the record to the library;
// false for any other key and for a break (platform/console.h), which
// ends the import. The screen is either all in the background colour, or
// (QuestionScreenShown) still the last question screen but for the area
// that the composition of image drew and put back to the background: then
// only the lines that differ and those in that area are drawn, and the
// frame is the same as over a background screen.
bool AskToAddIcon(const uint8_t* record, const ICONDIR* dir, const IconImage* image);
// From now until the next question screen, the question line tells that
// image index (from 0) of count is being read, and a mark after it turns
// while that takes long. Nothing past the last image, or when the screen
// is not the last question screen.
void ShowImageBeingRead(int16_t index, int16_t count);
// A key typed while the screen is shown (the keys typed before it are
// dropped), or kBreakAnswer for a break, noted before or during the wait.
enum { kBreakAnswer = -1 };
int ReadKeyWhenShown(void);
// True once a question screen has been drawn and until ForgetQuestionScreen.
bool QuestionScreenShown(void);
// The screen no longer shows the last question screen (it was filled).
void ForgetQuestionScreen(void);

// Where the answer comes from: the console (0, the default), or answer,
// which is given the image of each question and returns the character
// that stands for the key pressed.
void AnswerQuestionsBy(int (*answer)(const IconImage* image));
// Each line of a question screen's text is also handed to copy as it is
// drawn, in the order of drawing, the question last (0: to nothing).
void CopyQuestionLinesTo(void (*copy)(const char* text));

#endif
