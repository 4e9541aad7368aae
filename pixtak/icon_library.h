// The icon library "iconlib.xx" in the current directory: a plain sequence
// of 1028-byte records (pixtak/icon_record.h), only ever appended to.
#ifndef PIXTAK_ICON_LIBRARY_H
#define PIXTAK_ICON_LIBRARY_H

#include <cstdint>

// Appends the 1028-byte record to "iconlib.xx" in the current directory,
// creating the file when there is none, under the exclusive lock of the
// platform's append (platform/locked_append.h). A library whose length is
// not a whole number of records is refused and left as it is. A write that
// does not complete is undone: the file is cut back to the length it had,
// so the library stays a whole number of records. 1 on success, 0 after
// its message.
int AppendIconRecord(const uint8_t* record);

#endif
