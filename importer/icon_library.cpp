#include "importer/icon_library.h"

#include "importer/icon_record.h"
#include "importer/message.h"
#include "platform/file_truncate.h"

#include <cstdio>

static const char kLibraryName[] = "iconlib.xx";

int AppendIconRecord(const uint8_t* record) {
  FILE* library = fopen(kLibraryName, "ab");
  if (library == nullptr) {
    WriteMessage("Cannot open icon library file.");
    return 0;
  }
  long former_length = -1;
  if (fseek(library, 0, SEEK_END) == 0) former_length = ftell(library);
  int written = fwrite(record, kIconRecordBytes, 1, library) == 1;
  if (fflush(library) != 0) written = 0;
  if (fclose(library) != 0) written = 0;
  if (written) return 1;
  // A partial record would shift every record after it.
  if (former_length >= 0) TruncateFile(kLibraryName, former_length);
  WriteMessage("Cannot write icon library file.");
  return 0;
}
