#include "pixtak/icon_library.h"

#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/locked_append.h"

static const char kLibraryName[] = "iconlib.xx";
static const char* g_library_name = kLibraryName;

void NameIconLibrary(const char* name) { g_library_name = name != 0 ? name : kLibraryName; }

int CheckIconLibrary(void) {
  if (AppendProbe(g_library_name) == 0) return 1;
  WriteMessage(kTextCannotOpenLibrary);
  return 0;
}

// A short write, a failed sync, or a disk that took fewer bytes than the
// write reported: each is undone, as a partial record would shift every
// record after it. kTextCount when the record is on the disk whole.
static PixtakText AddRecord(int* library, long length, const uint8_t* record) {
  if (AppendWrite(*library, record, kIconRecordBytes) == 0 && AppendSync(*library) == 0 &&
      AppendCheck(library, g_library_name, length, record, kIconRecordBytes) == 0) {
    return kTextCount;
  }
  return AppendCutBack(*library, length) == 0 ? kTextCannotWriteLibrary
                                              : kTextLibraryNowDamaged;
}

int AppendIconRecord(const uint8_t* record) {
  long length;
  int library = AppendOpen(g_library_name, &length);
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
