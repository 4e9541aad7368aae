#include "iconlib/library_report.h"

#include "iconlib/library_file.h"

static const char* RecordsWord(long count) { return count == 1 ? "record" : "records"; }
static const char* BytesWord(long count) { return count == 1 ? "byte" : "bytes"; }

int ListLibrary(const char* name) {
  IconLibrary library;
  if (!OpenLibrary(name, &library)) return 1;
  IconRecord record;
  for (long index = 0; index < library.records; index++) {
    if (!ReadRecord(&library, index, record)) {
      SayLine("Cannot read icon library file.");
      CloseLibrary(&library);
      return 1;
    }
    RecordCounts counts;
    CountRecord(record, &counts);
    printf("%ld at %ld: ", index + 1, index * kIconRecordBytes);
    if (RecordHeaderRight(record))
      printf("header 31 31");
    else
      printf("header %d %d, not 31 31", RecordWord(record, 0), RecordWord(record, 1));
    printf(", %d %s, %d background\n", counts.colours,
           counts.colours == 1 ? "colour" : "colours", counts.background);
  }
  if (library.tail == 0)
    printf("%ld %s, whole\n", library.records, RecordsWord(library.records));
  else
    printf("%ld %s and %ld %s more, not whole\n", library.records, RecordsWord(library.records),
           library.tail, BytesWord(library.tail));
  fflush(stdout);
  CloseLibrary(&library);
  return 0;
}

int CheckLibrary(const char* name) {
  IconLibrary library;
  if (!OpenLibrary(name, &library)) return 1;
  int result = 0;
  if (library.tail != 0) {
    printf("Icon library file is %ld bytes long: %ld %s and %ld %s of a partial record.\n",
           library.length, library.records, RecordsWord(library.records), library.tail,
           BytesWord(library.tail));
    result = 1;
  }
  IconRecord record;
  for (long index = 0; result == 0 && index < library.records; index++) {
    if (!ReadRecord(&library, index, record)) {
      printf("Cannot read icon library file.\n");
      result = 1;
    } else if (!RecordHeaderRight(record)) {
      printf("Record %ld has the header words %d %d, not 31 31.\n", index + 1,
             RecordWord(record, 0), RecordWord(record, 1));
      result = 1;
    }
  }
  fflush(stdout);
  CloseLibrary(&library);
  return result;
}
