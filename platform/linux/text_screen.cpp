// On Linux the graphics screen is a window of its own: what pixtak wrote
// to standard output is still on the terminal (or in the file) when the
// window closes.
#include "platform/text_screen.h"

#include <unistd.h>

int TextModeLosesOutput(void) { return 0; }

int OutputIsTerminal(void) { return isatty(STDOUT_FILENO); }
