// A fresh file under DOS: the file left under the name deleted, then
// "create new file" (AH=5Bh), which fails when the name is taken.
#include "platform/fresh_file.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"

FILE* CreateFreshFile(const char* name) {
  // A failed delete (no such file, or one DOS will not delete) shows in
  // the creation that follows.
  DosDelete(name);
  return FileOfStream(StreamOpen(name, "wbx"));
}
