// remove: records taken out of the library, the old one kept as
// "iconlib.bak".
#ifndef ICONLIB_LIBRARY_REMOVE_H
#define ICONLIB_LIBRARY_REMOVE_H

// The library's name (null for the default) and the count record numbers
// to take out; the exit code.
int RemoveRecords(const char* name, char** numbers, int count);

#endif
