// show: the records on the 640x480 screen in the fixed palette, a grid of
// 16 x 8 records to a page with their numbers, paged by keys.
#ifndef ICONLIB_LIBRARY_SHOW_H
#define ICONLIB_LIBRARY_SHOW_H

enum { kGridRows = 8, kRecordsPerPage = 16 * kGridRows };

// The library's name, or null for the default; the exit code.
int ShowLibrary(const char* name);

// Draws page `page` (from 0) of the library's records on the screen in
// graphics mode; 1, or 0 when a record cannot be read.
struct IconLibrary;
int DrawLibraryPage(IconLibrary* library, long page);

#endif
