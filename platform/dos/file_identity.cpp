// File identity under DOS, which has no file numbers: the file's length.
// DOS runs one program at a time, so between a run's close and its rename
// nothing else touches the files; the check finds a file that is missing,
// or of another length (a directory or device does not open as a file of
// that length), not one replaced by another of the same length.
#include "platform/file_identity.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"

static long LengthOfHandle(int handle) { return DosSeek(handle, 0, kDosFromEnd); }

int IdentifyFile(FILE* file, FileIdentity* identity) {
  DosStream* stream = StreamOfFile(file);
  if (StreamFlush(stream) != 0) return -1;
  long length = LengthOfHandle(stream->handle);
  // Back to where the stream is, for a caller that goes on with it.
  if (length < 0 || DosSeek(stream->handle, stream->position, kDosFromStart) < 0)
    return -1;
  identity->words[0] = static_cast<unsigned long>(length);
  identity->words[1] = identity->words[2] = identity->words[3] = 0;
  return 0;
}

bool NameHoldsFile(const char* name, const FileIdentity* identity) {
  int handle = DosOpen(name, kDosReadOnly);
  if (handle < 0) return false;
  long length = LengthOfHandle(handle);
  DosClose(handle);
  return length >= 0 && static_cast<unsigned long>(length) == identity->words[0];
}
