// repair: a partial record at the end of the library cut off and saved.
#ifndef ICONLIB_LIBRARY_REPAIR_H
#define ICONLIB_LIBRARY_REPAIR_H

// The library's name, or null for the default; the exit code.
int RepairLibrary(const char* name);

#endif
