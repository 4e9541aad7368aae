// Creates a file to be written from scratch, never writing through a file
// or link that is already there under the name.
#ifndef PLATFORM_FRESH_FILE_H
#define PLATFORM_FRESH_FILE_H

#include <cstdio>

// Removes a file left under the name (a link itself, not what it points
// to), then creates the file anew and exclusively: should anything take the
// name in between, the creation fails. A stream for writing in untranslated
// mode, or a null pointer on failure.
FILE* CreateFreshFile(const char* name);

#endif
