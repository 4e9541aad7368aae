// Appending under DOS: a single-tasking system, so there is no lock to take.
// The handle's position is always the file's end: the open leaves it there,
// a write moves it along, a cut back puts it at the new end. DOS has no
// truncate call; a write of no bytes at a position sets the file's length.
//
// DOS opens a device name (NUL, CON, or a driver's) in any directory as the
// device; the device information of the open handle (AX=4400h) tells a
// device from a file, and a failed information call gives -1, which has the
// device bit set.
#include "platform/locked_append.h"

#include <cstring>

#include "platform/dos/dos_calls.h"

static int IsDevice(int handle) { return DosDeviceInformation(handle) & kDosIsDevice; }

int AppendOpen(const char* path, long* length) {
  int handle = DosOpen(path, kDosWriteOnly);
  // Create only what is not there: a file that exists but will not open
  // (read-only, shared, no handle free) must not be emptied.
  if (handle < 0 && DosGetAttributes(path) < 0) handle = DosCreate(path);
  if (handle < 0) return -1;
  *length = IsDevice(handle) ? -1 : DosSeek(handle, 0, kDosFromEnd);
  if (*length >= 0) return handle;
  DosClose(handle);
  return -1;
}

int AppendWrite(int handle, const void* data, size_t count) {
  return DosWrite(handle, data, count) == static_cast<long>(count) ? 0 : -1;
}

// A DOS before 3.3 lacks the commit call and says so; the data has been
// handed to DOS all the same, and the check's close puts it on the disk.
int AppendSync(int handle) {
  int error = DosCommit(handle);
  return error == 0 || error == kDosInvalidFunction ? 0 : -1;
}

// An emulator that keeps a host file open behind the handle may hold the
// written bytes in its own buffer past the commit, and drop the host's
// error when the close writes them out; only a fresh open shows what the
// disk took. The bytes are compared a few at a time, for a small stack.
int AppendCheck(int* handle, const char* path, long length, const void* data, size_t count) {
  DosClose(*handle);
  *handle = DosOpen(path, kDosReadWrite);
  if (*handle < 0) return -1;
  if (DosSeek(*handle, 0, kDosFromEnd) != length + static_cast<long>(count)) return -1;
  if (DosSeek(*handle, length, kDosFromStart) != length) return -1;
  const unsigned char* expected = static_cast<const unsigned char*>(data);
  unsigned char chunk[64];
  for (size_t done = 0; done < count;) {
    size_t want = count - done < sizeof chunk ? count - done : sizeof chunk;
    if (DosRead(*handle, chunk, want) != static_cast<long>(want)) return -1;
    if (memcmp(chunk, expected + done, want) != 0) return -1;
    done += want;
  }
  return 0;
}

int AppendCutBack(int handle, long length) {
  if (DosSeek(handle, length, kDosFromStart) != length) return -1;
  return static_cast<int>(DosWrite(handle, nullptr, 0));
}

int AppendClose(int handle) { return DosClose(handle); }

// DOS cannot be asked whether a drive takes writes (a write-protected
// disk, a read-only network drive): a missing file is created under its
// own name, which only a run of this program would use, and deleted again.
int AppendProbe(const char* path) {
  int handle = DosOpen(path, kDosWriteOnly);
  if (handle >= 0) {
    int device = IsDevice(handle);
    DosClose(handle);
    return device ? -1 : 0;
  }
  if (DosGetAttributes(path) >= 0) return -1;
  handle = DosCreateNew(path);
  if (handle < 0) return -1;
  int device = IsDevice(handle);
  DosClose(handle);
  if (device) return -1;
  return DosDelete(path);
}
