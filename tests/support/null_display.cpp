#include "tests/support/null_display.h"

#include "platform/display.h"

namespace {

struct NullDisplayState {
  int available = 1;
  int open_succeeds = 1;
  int is_open = 0;
  int shows_output = 0;
  NullDisplayCounts counts = {0, 0, 0};
};

NullDisplayState g_display;

}  // namespace

void NullDisplayReset(void) { g_display = NullDisplayState(); }

void NullDisplaySetAvailable(int available) { g_display.available = available; }

void NullDisplaySetOpenSucceeds(int succeeds) {
  g_display.open_succeeds = succeeds;
}

NullDisplayCounts NullDisplayGetCounts(void) { return g_display.counts; }

int NullDisplayIsOpen(void) { return g_display.is_open; }

int DisplayAvailable(void) { return g_display.available; }

int DisplayOpen(const SoftScreen&) {
  if (!g_display.available || !g_display.open_succeeds) return 0;
  g_display.is_open = 1;
  g_display.counts.opens += 1;
  return 1;
}

void DisplayClose(void) {
  g_display.is_open = 0;
  g_display.counts.closes += 1;
}

void DisplayPresent(void) { g_display.counts.presents += 1; }

void NullDisplaySetShowsOutput(int shows) { g_display.shows_output = shows; }

int DisplayShowsOutput(void) { return g_display.is_open && g_display.shows_output; }
