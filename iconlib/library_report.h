// The commands that only read the library: list and check.
#ifndef ICONLIB_LIBRARY_REPORT_H
#define ICONLIB_LIBRARY_REPORT_H

// Each takes the library's name from the command line, or null for the
// default, and gives the exit code.
int ListLibrary(const char* name);
int CheckLibrary(const char* name);

#endif
