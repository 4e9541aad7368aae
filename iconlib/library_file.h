// The icon library as iconlib reads it: the file named on the command line
// or "iconlib.xx", found without regard to case where the platform has
// case, its length cut into whole records and a partial tail, and the
// files kept beside it ("iconlib.bak", "iconlib.tail", "iconlib.new").
#ifndef ICONLIB_LIBRARY_FILE_H
#define ICONLIB_LIBRARY_FILE_H

#include "pixtak/icon_record.h"

#include <cstdio>

enum { kPathRoom = 260 };

struct IconLibrary {
  char path[kPathRoom];  // the spelling on disk
  FILE* stream;          // open for reading
  long length;
  long records;  // whole records
  long tail;     // bytes of a partial record after them
};

// Resolves `name` (the default when null) into path and opens it for
// reading. 1 on success; 0 after its one-line message.
int OpenLibrary(const char* name, IconLibrary* library);
void CloseLibrary(IconLibrary* library);

// OpenLibrary under the library's lock, the one pixtak's append takes: the
// lock's handle, with the library open, or -1 after its one-line message.
// The library is opened once before the lock so that the lock's open never
// creates a missing one. Give both back with CloseLibrary and AppendClose.
int OpenLockedLibrary(const char* name, IconLibrary* library);

// Reads record `index` (from 0) into record; 1 on success, 0 when it
// cannot be read (and nothing is said).
int ReadRecord(IconLibrary* library, long index, IconRecord record);

// The name `file_name` in the directory of the library at library_path,
// resolved without regard to case; 1, or 0 after its message.
int NameBesideLibrary(const char* library_path, const char* file_name, char* out);

// Words 31 and 31: a 32x32 block.
int RecordHeaderRight(const IconRecord record);
int RecordWord(const IconRecord record, int word);

struct RecordCounts {
  int colours;     // distinct palette indices among the pixels other than 255
  int background;  // pixels of index 255
};
void CountRecord(const IconRecord record, RecordCounts* counts);

// Writes one line and its end to standard output.
void SayLine(const char* text);

#endif
