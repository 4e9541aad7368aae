// DOS renames refuse an existing new name and cannot link: the old file
// leaves its name, the fresh one takes it.
#include "platform/file_replace.h"

#include "platform/dos/dos_calls.h"

int ReplaceFileKeepingOld(const char* fresh, const char* name, const char* kept) {
  // A kept file that is not there fails to go; the rename below tells.
  DosDelete(kept);
  if (DosRename(name, kept) != 0) return -1;
  if (DosRename(fresh, name) == 0) return 0;
  DosRename(kept, name);
  return -1;
}
