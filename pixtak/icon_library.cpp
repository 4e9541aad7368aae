#include "pixtak/icon_library.h"

#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/locked_append.h"

static const char kLibraryName[] = "iconlib.xx";

int CheckIconLibrary(void) {
  if (AppendProbe(kLibraryName) == 0) return 1;
  WriteMessage(kTextCannotOpenLibrary);
  return 0;
}

// A short write, a failed sync, or a disk that took fewer bytes than the
// write reported: each is undone, as a partial record would shift every
// record after it. kTextCount when the record is on the disk whole.
static PixtakText AddRecord(int* library, long length, const uint8_t* record) {
  if (AppendWrite(*library, record, kIconRecordBytes) == 0 && AppendSync(*library) == 0 &&
      AppendCheck(library, kLibraryName, length, record, kIconRecordBytes) == 0) {
    return kTextCount;
  }
  return AppendCutBack(*library, length) == 0 ? kTextCannotWriteLibrary
                                              : kTextLibraryNowDamaged;
}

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
  } else {
    failure = AddRecord(&library, length, record);
  }
  if (AppendClose(library) != 0 && failure == kTextCount) {
    failure = kTextCannotWriteLibrary;
  }
  if (failure == kTextCount) return 1;
  WriteMessage(failure);
  return 0;
}
