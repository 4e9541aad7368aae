// DOS opens a device name (CON, NUL, AUX, PRN, ...) in any directory as the
// device, and a read of CON would wait for the keyboard; the device
// information of the open handle (AX=4400h) tells a device from a file. A
// directory cannot be opened at all.
#include "platform/regular_file.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"

FILE* OpenRegularFile(const char* path) {
  DosStream* stream = StreamOpen(path, "rb");
  // A failed information call gives -1, which has the device bit set.
  if (stream == nullptr || !(DosDeviceInformation(stream->handle) & kDosIsDevice)) {
    return FileOfStream(stream);
  }
  StreamClose(stream);
  return nullptr;
}
