// The benchmark's console: a key is always there, and it is 'y', so every
// question screen is answered at once and its record appended. Counts the
// answers, one per image shown.
#include "platform/console.h"

namespace {

long g_answers;

}  // namespace

long BenchAnswersGiven(void) { return g_answers; }

int ConsoleKeyAvailable(void) { return 1; }

int ConsoleReadChar(void) {
  ++g_answers;
  return 'y';
}

// Its keys never wait ahead, and no break comes.
void ConsoleDiscardKeys(void) {}
void ConsoleCatchBreaks(void) {}
int ConsoleBreakRequested(void) { return 0; }
