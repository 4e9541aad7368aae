// nestback's run: the search, then the change of drive and directory.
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

  // Neither result is examined: DOS reports nothing worth acting on here,
  // and the exit code means only that the executable was found.
  SelectDrive(DriveNumber(found[0]));
  ChangeDirectory(directory);
  return 0;
}
