// An icon file read from standard input ("-"), which may be a pipe: the
// reader seeks back and forth and takes regular files only, so the bytes
// are first copied to a file of the run's own.
#ifndef PLATFORM_STANDARD_INPUT_H
#define PLATFORM_STANDARD_INPUT_H

#include <cstddef>

// Reads standard input to its end into an unnamed temporary file, which
// lives until the program ends, and puts a path that opens that file into
// path. 1 on success; 0 when standard input cannot be read or the copy
// cannot be made (or the platform has no such file: under DOS).
int StandardInputAsFile(char* path, size_t path_size);

#endif
