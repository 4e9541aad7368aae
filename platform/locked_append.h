// A file that only ever grows at its end, such as the icon library, with
// one writer at a time: on Linux an open holds an exclusive lock of the file
// until the close, so that another program appending the same way waits,
// and the length given by the open stays the file's length until the
// close. DOS runs one program at a time and needs no lock.
//
// A write that does not complete is undone through the same handle, while
// the lock is held, so that only this writer's bytes are taken off.
#ifndef PLATFORM_LOCKED_APPEND_H
#define PLATFORM_LOCKED_APPEND_H

#include <cstddef>

// Opens the file for writing at its end and takes the lock; a file that is
// not there is created empty, one that is there is never emptied. A
// handle, with the file's length in *length; -1 on failure.
int AppendOpen(const char* path, long* length);
// Writes count bytes (at least one) at the file's end. 0 when all of them
// were written; -1 otherwise, when some of them may have been.
int AppendWrite(int handle, const void* data, size_t count);
// Cuts the file back to length, the length it had before a write; 0 or -1.
int AppendCutBack(int handle, long length);
// Closes the file, which releases the lock; 0 or -1.
int AppendClose(int handle);

#endif
