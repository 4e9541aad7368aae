// Data goes to the disk by the commit call (AH=68h). A DOS before 3.3 does
// not know the call and says so (invalid function); the data has been
// handed to DOS all the same, and is on the disk once the file is closed,
// so that is no failure. DOS writes directory entries as it renames, so
// there is nothing to do for a directory.
#include "platform/file_sync.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"

int SyncFile(FILE* stream) {
  DosStream* dos_stream = StreamOfFile(stream);
  if (StreamFlush(dos_stream) != 0) return -1;
  int error = DosCommit(dos_stream->handle);
  return error == 0 || error == kDosInvalidFunction ? 0 : -1;
}

int SyncCurrentDirectory(void) { return 0; }
