// Under DOS the one screen is both: the mode switch back to text clears it,
// and a message written in graphics mode is gone. When standard output is
// the console (a device with the console-output bit, as INT 21h AX=4400h
// tells) the message is written again; redirected output stays as it was.
#include "platform/text_screen.h"

#include "platform/dos/dos_calls.h"

#include <cstdio>

namespace {

const int kStandardOutput = 1;
const int kIsDevice = 0x80;
const int kIsConsoleOutput = 0x02;

bool StandardOutputIsConsole(void) {
  int info = DosDeviceInformation(kStandardOutput);
  return info >= 0 && (info & kIsDevice) != 0 && (info & kIsConsoleOutput) != 0;
}

}  // namespace

void RepeatOnTextScreen(const char* message) {
  if (!StandardOutputIsConsole()) return;
  fputs(message, stdout);
  fputs("\n", stdout);
  fflush(stdout);
}
