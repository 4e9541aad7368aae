#include "importer/icon_library.h"

#include "importer/icon_record.h"
#include "importer/message.h"
#include "platform/locked_append.h"

static const char kLibraryName[] = "iconlib.xx";

// Writes the record at the end of the open library, which is length bytes
// long. A write that does not complete is cut back to length: a partial
// record would shift every record after it.
static int WriteRecord(int library, long length, const uint8_t* record) {
  if (AppendWrite(library, record, kIconRecordBytes) == 0) return 1;
  if (AppendCutBack(library, length) == 0) {
    WriteMessage("Cannot write icon library file.");
  } else {
    WriteMessage("Cannot write icon library file, nor cut it back to whole records.");
  }
  return 0;
}

int AppendIconRecord(const uint8_t* record) {
  int library = AppendOpen(kLibraryName);
  if (library < 0) {
    WriteMessage("Cannot open icon library file.");
    return 0;
  }
  long length = AppendLength(library);
  int added = 0;
  if (length < 0) {
    WriteMessage("Cannot write icon library file.");
  } else if (length % kIconRecordBytes != 0) {
    // A damaged library: records added to it would not line up with the
    // records the shell reads.
    WriteMessageWithNumber(
        "Cannot add to icon library file: its length is not a multiple of %ld bytes.",
        kIconRecordBytes);
  } else {
    added = WriteRecord(library, length, record);
  }
  if (AppendClose(library) != 0 && added) {
    WriteMessage("Cannot write icon library file.");
    added = 0;
  }
  return added;
}
