// A file that only ever grows at its end, such as the icon library, with
// one writer at a time: on Linux an open holds an exclusive lock of the file
// until the close, so that another program appending the same way waits,
// and the length given by the open stays the file's length until the
// close. DOS runs one program at a time and needs no lock.
//
// A write that does not complete is undone through the same handle, while
// the lock is held, so that only this writer's bytes are taken off. A write
// whose count looked complete is checked against the disk after the sync:
// a disk that buffers out of the program's sight (an emulator's host
// folder, a network file system) can drop what it reported as written.
//
// Only a regular file is appended to: a device or a named pipe would take
// the bytes somewhere else, or wait on the open forever.
#ifndef PLATFORM_LOCKED_APPEND_H
#define PLATFORM_LOCKED_APPEND_H

#include <cstddef>

// Opens the file for writing at its end and takes the lock; a file that is
// not there is created empty, one that is there is never emptied. Whatever
// is not a regular file is refused at once, without waiting on it. A
// handle, with the file's length in *length; -1 on failure.
int AppendOpen(const char* path, long* length);
// Writes count bytes (at least one) at the file's end. 0 when all of them
// were written; -1 otherwise, when some of them may have been.
int AppendWrite(int handle, const void* data, size_t count);
// Puts what was written on the disk, so that it outlives a power cut;
// 0 or -1.
int AppendSync(int handle);
// After a write of count bytes at length and its sync: 0 when the file, as
// the disk now holds it, is exactly length + count bytes long and ends in
// those bytes; -1 otherwise. Where only a close brings the system's
// buffers to the disk (DOS), the file is closed and opened again at path,
// and *handle is the new handle, kept for a cut back and the close; -1
// when the file would not open again.
int AppendCheck(int* handle, const char* path, long length, const void* data, size_t count);
// Cuts the file back to length, the length it had before a write; 0 or -1.
int AppendCutBack(int handle, long length);
// Closes the file, which releases the lock; 0 or -1.
int AppendClose(int handle);
// Whether the file could be appended to, found out without creating or
// changing it: 0 when it is a regular file that opens for writing, or when
// it is not there and its directory would take it; -1 otherwise.
int AppendProbe(const char* path);

#endif
