// nestback's run: the search, then the change of drive and directory.
// Exit code 0 only when the executable was found and the switch to its
// directory was made (or there was no drive to switch to, see below).
#include "nestback/home_switch.h"

#include <cstring>

#include "nestback/path_search.h"
#include "platform/drive_directory.h"

static const char kExecutableName[] = "NESTBACK.EXE";

// The directory of a found path: the path less its separator and name, or
// the drive's root when only "X:" is left. False when the path names no
// drive: the search gives a relative candidate unchanged when it cannot
// form its full path, and with no drive to select the current drive and
// directory are left as they are.
static bool DirectoryOfFound(const char* found, char directory[kPathRoom]) {
  size_t length = strlen(found);
  size_t tail = 1 + strlen(kExecutableName);  // the separator and the name
  if (!NamesDrive(found) || length < 2 + tail) return false;
  size_t kept = length - tail;
  memcpy(directory, found, kept);
  if (kept == 2) directory[kept++] = '\\';
  directory[kept] = '\0';
  return true;
}

int RunNestback(void) {
  char found[kPathRoom];
  if (!FindOnPath(kExecutableName, found)) return 1;

  char directory[kPathRoom];
  // Found all the same: the exit code tells only whether it was.
  if (!DirectoryOfFound(found, directory)) return 0;

  // A switch that fails ends with 1 as well, so that the batch file does not
  // go on as if it were home; the drive it left is made current again.
  int drive_before = CurrentDrive();
  if (SelectDrive(DriveNumber(found[0])) != 0) return 1;
  if (ChangeDirectory(directory) != 0) {
    SelectDrive(drive_before);
    return 1;
  }
  return 0;
}
