// DOS has no truncate call: a write of no bytes at a position sets the
// file's length to it.
#include "platform/file_truncate.h"

#include "platform/dos/dos_calls.h"

int TruncateFile(const char* path, long length) {
  if (length < 0) return -1;
  int handle = DosOpen(path, kDosWriteOnly);
  if (handle < 0) return -1;
  int result = 0;
  if (DosSeek(handle, length, kDosFromStart) != length) result = -1;
  if (result == 0 && DosWrite(handle, "", 0) != 0) result = -1;
  if (DosClose(handle) != 0) result = -1;
  return result;
}
