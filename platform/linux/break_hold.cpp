// On Linux the break key and the requests to stop (Ctrl+C, Ctrl+\, a hang
// up, kill's default signal) are blocked: they wait, pending, and the
// process ends as it would have, its pending signals dropped on exit.
// A kill that cannot be blocked is left to the next run to put right.
#include "platform/break_hold.h"

#include <csignal>

static const int kStopSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

void HoldBreakToEnd(void) {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kStopSignals) sigaddset(&signals, signal);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
}

bool BreakWasHeld(void) {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int signal : kStopSignals) {
    if (sigismember(&pending, signal) == 1) return true;
  }
  return false;
}
