// DOS's own rename (AH=56h) already refuses an existing new name.
#include "platform/rename_noreplace.h"

#include "platform/dos/dos_calls.h"

int RenameNoReplace(const char* from, const char* to) {
  return DosRename(from, to);
}
