// The icon library "iconlib.xx" in the current directory: a plain sequence
// of 1028-byte records (pixtak/icon_record.h), only ever appended to.
#ifndef PIXTAK_ICON_LIBRARY_H
#define PIXTAK_ICON_LIBRARY_H

#include <cstdint>

// Appends the 1028-byte record to "iconlib.xx" in the current directory,
// creating the file when there is none, under the exclusive lock of the
// platform's append (platform/locked_append.h). A library whose length is
// not a whole number of records, or that is not a regular file, is refused
// and left as it is. The record is synced to the disk and read back before
// the call returns; a write that does not complete, or that the disk did
// not keep whole, is undone: the file is cut back to the length it had, so
// the library stays a whole number of records. 1 on success, 0 after its
// message.
int AppendIconRecord(const uint8_t* record);
// The library appended to from now on, in place of "iconlib.xx"; the name
// must stay valid for the rest of the run (0: "iconlib.xx" again).
void NameIconLibrary(const char* name);

// Finds out before the first image is shown whether records could be
// added to the library, without creating or changing it, so that a
// read-only file, directory or drive does not end the import only after
// the user has looked at an image. 1, or 0 after the message of a library
// that cannot be opened.
int CheckIconLibrary(void);

#endif
