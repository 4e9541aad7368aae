#include "platform/progress.h"

#include "platform/clock.h"

namespace {

void (*g_show)(void);
uint32_t g_last_ms;

}  // namespace

void ProgressWatch(void (*show)(void)) {
  g_show = show;
  if (show != 0) g_last_ms = ClockMilliseconds();
}

void ProgressStep(void) {
  if (g_show == 0) return;
  uint32_t now = ClockMilliseconds();
  // Unsigned: a clock that wraps (the DOS one at midnight) still steps on.
  if (now - g_last_ms < kProgressEveryMs) return;
  g_last_ms = now;
  g_show();
}
