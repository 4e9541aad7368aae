#include "pixtak/icon_library.h"

#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/locked_append.h"

static const char kLibraryName[] = "iconlib.xx";

int AppendIconRecord(const uint8_t* record) {
  long length;
  int library = AppendOpen(kLibraryName, &length);
  if (library < 0) {
    WriteMessage("Cannot open icon library file.");
    return 0;
  }
  const char* failure = nullptr;
  if (length % kIconRecordBytes != 0) {
    // Records added to it would not line up with the records the shell
    // reads.
    failure = "Cannot add to damaged icon library file.";
  } else if (AppendWrite(library, record, kIconRecordBytes) != 0) {
    // A partial record would shift every record after it.
    failure = AppendCutBack(library, length) == 0
                  ? "Cannot write icon library file."
                  : "Cannot write icon library file; it is now damaged.";
  }
  if (AppendClose(library) != 0 && failure == nullptr) {
    failure = "Cannot write icon library file.";
  }
  if (failure == nullptr) return 1;
  WriteMessage(failure);
  return 0;
}
