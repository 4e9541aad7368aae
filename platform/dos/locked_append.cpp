// Appending under DOS: a single-tasking system, so there is no lock to take.
// The handle's position is always the file's end: the open leaves it there,
// a write moves it along, a cut back puts it at the new end. DOS has no
// truncate call; a write of no bytes at a position sets the file's length.
#include "platform/locked_append.h"

#include "platform/dos/dos_calls.h"

int AppendOpen(const char* path, long* length) {
  int handle = DosOpen(path, kDosWriteOnly);
  // Create only what is not there: a file that exists but will not open
  // (read-only, shared, no handle free) must not be emptied.
  if (handle < 0 && DosGetAttributes(path) < 0) handle = DosCreate(path);
  if (handle < 0) return -1;
  *length = DosSeek(handle, 0, kDosFromEnd);
  if (*length >= 0) return handle;
  DosClose(handle);
  return -1;
}

int AppendWrite(int handle, const void* data, size_t count) {
  return DosWrite(handle, data, count) == static_cast<long>(count) ? 0 : -1;
}

int AppendCutBack(int handle, long length) {
  if (DosSeek(handle, length, kDosFromStart) != length) return -1;
  return static_cast<int>(DosWrite(handle, nullptr, 0));
}

int AppendClose(int handle) { return DosClose(handle); }
