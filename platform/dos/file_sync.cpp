// Data goes to the disk by the commit call (AH=68h). DOS writes directory
// entries as it renames, so there is nothing to do for a directory.
#include "platform/file_sync.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"

int SyncFile(FILE* stream) {
  if (fflush(stream) != 0) return -1;
  return DosCommit(stream->handle);
}

int SyncCurrentDirectory(void) { return 0; }
