// The start benchmark's console: the first time pixtak asks for a key, the
// first question screen is drawn, so the frame is shown in the window as
// the window's own console would show it, and the program ends at once.
// The time from the program's start to its end is then the time to the
// first question screen.
#include "platform/console.h"
#include "platform/display.h"

#include <unistd.h>

int ConsoleKeyAvailable(void) {
  DisplayPresent();
  _exit(0);
}

int ConsoleReadChar(void) { return ConsoleKeyAvailable(); }

// Its keys never wait ahead, and no break comes.
void ConsoleDiscardKeys(void) {}
void ConsoleCatchBreaks(void) {}
int ConsoleBreakRequested(void) { return 0; }
