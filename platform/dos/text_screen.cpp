// Under DOS the one screen is both: the mode switch back to text clears it.
// Output is lost when standard output is the console, a device with the
// console-output bit as INT 21h AX=4400h tells; redirected output is not.
#include "platform/text_screen.h"

#include "platform/dos/dos_calls.h"

namespace {

const int kStandardOutput = 1;

}  // namespace

int TextModeLosesOutput(void) {
  int info = DosDeviceInformation(kStandardOutput);
  return info >= 0 && (info & kDosIsDevice) != 0 &&
         (info & kDosIsConsoleOutput) != 0;
}

// The console is the one terminal DOS has; a message on it is written again
// with its line end once text mode is back.
int OutputIsTerminal(void) { return TextModeLosesOutput(); }
