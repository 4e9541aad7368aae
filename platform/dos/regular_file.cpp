// DOS opens a device name (CON, NUL, AUX, PRN, ...) in any directory as the
// device, and a read of CON would wait for the keyboard; the device
// information of the open handle (AX=4400h) tells a device from a file. A
// directory cannot be opened at all.
#include "platform/regular_file.h"

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"

FILE* OpenRegularFile(const char* path) {
  FILE* stream = fopen(path, "rb");
  if (stream == nullptr) return nullptr;
  int info = DosDeviceInformation(stream->handle);
  if (info < 0 || (info & kDosIsDevice)) {
    fclose(stream);
    return nullptr;
  }
  return stream;
}
