// Drives and directories through DOS. The directory call gives the path
// below the root without drive and leading backslash; the full form puts
// "X:\" in front.
#include "platform/drive_directory.h"

#include <cstdlib>
#include <cstring>

#include "platform/dos/dos_calls.h"

int CurrentDrive(void) { return DosCurrentDrive(); }

int CurrentDirectoryOf(int drive, char* out, size_t size) {
  char below_root[64];
  if (drive < 0 || drive > 25) return -1;
  if (DosCurrentDirectory(drive, below_root) != 0) return -1;
  below_root[sizeof below_root - 1] = '\0';
  size_t length = strlen(below_root);
  if (out == nullptr || size < length + 4) return -1;
  out[0] = static_cast<char>('A' + drive);
  out[1] = ':';
  out[2] = '\\';
  memcpy(out + 3, below_root, length + 1);
  return 0;
}

int QueryAttributes(const char* path) {
  return DosGetAttributes(path) < 0 ? -1 : 0;
}

// The select call reports nothing; asking for the current drive afterwards
// shows whether it took.
int SelectDrive(int drive) {
  DosSelectDrive(drive);
  return DosCurrentDrive() == drive ? 0 : -1;
}

int ChangeDirectory(const char* path) { return DosChangeDirectory(path); }

const char* PathVariable(void) { return getenv("PATH"); }
