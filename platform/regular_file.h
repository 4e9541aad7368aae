// Opens a file that is to be read from start to end, such as an icon file,
// and only when it is a regular file: a directory, a named pipe or a device
// is refused at once, without waiting on it.
#ifndef PLATFORM_REGULAR_FILE_H
#define PLATFORM_REGULAR_FILE_H

#include <cstdio>

// The file opened for reading ("rb"), or nullptr when it cannot be opened
// or is not a regular file.
FILE* OpenRegularFile(const char* path);

#endif
