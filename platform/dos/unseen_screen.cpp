// Under DOS the screen is the adapter's own: there is no screen that
// nothing shows, and PIXTAK keeps its one-file command line.
#include "platform/unseen_screen.h"

int UnseenScreenOffered(void) { return 0; }

void UseUnseenScreen(int) {}
