// The benchmark's console: a key is always there, and it is 'n', so every
// question screen is declined as soon as it is drawn. Counts the
// questions answered, one per image shown.
#include "platform/console.h"

namespace {

long g_answers;

}  // namespace

long PixbenchImagesShown(void) { return g_answers; }

int ConsoleKeyAvailable(void) { return 1; }

int ConsoleReadChar(void) {
  ++g_answers;
  return 'n';
}

// Its keys never wait ahead, and no break comes.
void ConsoleDiscardKeys(void) {}
void ConsoleCatchBreaks(void) {}
int ConsoleBreakRequested(void) { return 0; }
