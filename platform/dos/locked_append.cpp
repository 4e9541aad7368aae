// Appending under DOS: a single-tasking system, so there is no lock to take.
// DOS has no truncate call; a write of no bytes at a position sets the
// file's length to it.
#include "platform/locked_append.h"

#include "platform/dos/dos_calls.h"

int AppendOpen(const char* path) {
  int handle = DosOpen(path, kDosWriteOnly);
  if (handle >= 0) return handle;
  // Create only what is not there: a file that exists but will not open
  // (read-only, shared, no handle free) must not be emptied.
  if (DosGetAttributes(path) >= 0) return -1;
  return DosCreate(path);
}

long AppendLength(int handle) { return DosSeek(handle, 0, kDosFromEnd); }

int AppendWrite(int handle, const void* data, size_t count) {
  // A count of 0 would be the call that sets the length.
  if (count == 0) return 0;
  if (DosSeek(handle, 0, kDosFromEnd) < 0) return -1;
  return DosWrite(handle, data, count) == static_cast<long>(count) ? 0 : -1;
}

int AppendCutBack(int handle, long length) {
  if (length < 0 || DosSeek(handle, length, kDosFromStart) != length) return -1;
  return DosWrite(handle, "", 0) == 0 ? 0 : -1;
}

int AppendClose(int handle) { return DosClose(handle); }
