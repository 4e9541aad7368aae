// A file that only ever grows at its end, such as the icon library, with
// one writer at a time: on Linux an open holds an exclusive lock of the file
// until the close, so that another program appending the same way waits,
// and the length read after the open stays the file's length until the
// close. DOS runs one program at a time and needs no lock.
//
// A write that does not complete is undone through the same handle, while
// the lock is held, so that only this writer's bytes are taken off.
#ifndef PLATFORM_LOCKED_APPEND_H
#define PLATFORM_LOCKED_APPEND_H

#include <cstddef>

// Opens the file for writing and takes the lock; a file that is not there
// is created empty, one that is there is never emptied. A handle, or -1.
int AppendOpen(const char* path);
// The file's length, where the next write goes; -1 on failure.
long AppendLength(int handle);
// Writes count bytes at the end. 0 when all of them were written; -1
// otherwise, when some of them may have been.
int AppendWrite(int handle, const void* data, size_t count);
// Cuts the file back to length, the length it had before a write; 0 or -1.
int AppendCutBack(int handle, long length);
// Closes the file, which releases the lock; 0 or -1.
int AppendClose(int handle);

#endif
