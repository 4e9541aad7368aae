// Whether the return from graphics to text mode loses what was written to
// standard output meanwhile, so that pixtak writes its failure message
// once more on the text screen.
#ifndef PLATFORM_TEXT_SCREEN_H
#define PLATFORM_TEXT_SCREEN_H

// Nonzero where standard output is the very screen that the mode switch
// clears; zero where the output went elsewhere (a file, a pipe, a terminal
// beside the window) and is still there.
int TextModeLosesOutput(void);
// Nonzero where standard output is a terminal or the console, on which a
// message without a line end would run on into what is written next.
int OutputIsTerminal(void);

#endif
