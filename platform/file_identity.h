// Tells whether a name still holds the file a run opened, so that a rename
// never moves a file that another program put under the name meanwhile.
#ifndef PLATFORM_FILE_IDENTITY_H
#define PLATFORM_FILE_IDENTITY_H

#include <cstdio>

// What tells one file from another on this system; filled and compared by
// the platform alone.
struct FileIdentity {
  unsigned long words[4];
};

// The identity of an open file, taken once its data is complete (written
// and flushed, or read). 0 on success, -1 on failure.
int IdentifyFile(FILE* stream, FileIdentity* identity);
// True when the name holds a plain file of that identity (directly, or as
// a link that leads to it).
bool NameHoldsFile(const char* name, const FileIdentity* identity);

#endif
