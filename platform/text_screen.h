// What pixtak wrote while its graphics screen was on, given back once the
// text screen has returned, where the platform's return to text lost it.
#ifndef PLATFORM_TEXT_SCREEN_H
#define PLATFORM_TEXT_SCREEN_H

// Called after the text mode is back, with the message (no line end) that
// was written to standard output in graphics mode. Writes it once more,
// with a line end, only where standard output is the screen that the mode
// switch cleared; output that goes elsewhere (a file, a pipe) gets nothing.
void RepeatOnTextScreen(const char* message);

#endif
