#include "pixtak/icon_library.h"

#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/locked_append.h"

static const char kLibraryName[] = "iconlib.xx";

int AppendIconRecord(const uint8_t* record) {
  long length;
  int library = AppendOpen(kLibraryName, &length);
  if (library < 0) {
    WriteMessage(kTextCannotOpenLibrary);
    return 0;
  }
  PixtakText failure = kTextCount;
  if (length % kIconRecordBytes != 0) {
    // Records added to it would not line up with the records the shell
    // reads.
    failure = kTextLibraryDamaged;
  } else if (AppendWrite(library, record, kIconRecordBytes) != 0) {
    // A partial record would shift every record after it.
    failure = AppendCutBack(library, length) == 0
                  ? kTextCannotWriteLibrary
                  : kTextLibraryNowDamaged;
  }
  if (AppendClose(library) != 0 && failure == kTextCount) {
    failure = kTextCannotWriteLibrary;
  }
  if (failure == kTextCount) return 1;
  WriteMessage(failure);
  return 0;
}
