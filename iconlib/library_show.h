// show: the records on the 640x480 screen in the fixed palette, a page of
// the grid (iconlib/record_grid.h) at a time, paged by keys.
#ifndef ICONLIB_LIBRARY_SHOW_H
#define ICONLIB_LIBRARY_SHOW_H

// The library's name, or null for the default; the exit code.
int ShowLibrary(const char* name);

#endif
