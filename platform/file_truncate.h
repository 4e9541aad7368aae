// Cuts a file back to a length it had before, so that a failed append leaves
// no partial record behind.
#ifndef PLATFORM_FILE_TRUNCATE_H
#define PLATFORM_FILE_TRUNCATE_H

// Sets the length of the named (closed) file. 0 on success, -1 on failure.
int TruncateFile(const char* path, long length);

#endif
