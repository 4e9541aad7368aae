// The thin layer through which the runtime reaches DOS: file handles by
// INT 21h. Everything above it (streams, formatting) is plain code that a
// host test can run over a fake of these calls.
#ifndef PLATFORM_DOS_DOS_CALLS_H
#define PLATFORM_DOS_DOS_CALLS_H

#include <cstddef>

enum DosAccess { kDosReadOnly = 0, kDosWriteOnly = 1, kDosReadWrite = 2 };
enum DosSeekOrigin { kDosFromStart = 0, kDosFromCurrent = 1, kDosFromEnd = 2 };

// The buffer in the program's segment that reads and writes of memory
// beyond it pass through from now on, in place of the runtime's 512 bytes:
// the fewer DOS calls, the faster. One that does not lie wholly in the
// segment, or is smaller, is not taken.
void DosUseBounceRoom(unsigned char* room, size_t bytes);

// Each gives -1 on failure (carry set).
// AH=3Ch: creates the file, or empties it when it exists; a handle.
int DosCreate(const char* path);
// AH=5Bh: creates the file only when no file has the name; a handle.
int DosCreateNew(const char* path);
// AH=3Dh: opens an existing file with the access code; a handle.
int DosOpen(const char* path, int access);
// AH=3Fh: bytes read (0 at the end of the file).
long DosRead(int handle, void* data, size_t count);
// AH=40h: bytes written; fewer than asked when the disk is full. A count
// of 0 sets the file's length to the current position.
long DosWrite(int handle, const void* data, size_t count);
// AH=42h: the new position from the start of the file.
long DosSeek(int handle, long offset, int origin);
// AH=3Eh: 0 or -1.
int DosClose(int handle);
// AH=41h: 0 or -1.
int DosDelete(const char* path);
// AH=56h: 0 or -1; DOS refuses when the new name exists.
int DosRename(const char* from, const char* to);
// AH=68h: puts the handle's data on the disk; 0, or the DOS error code
// (1, invalid function, from a DOS before 3.3 that lacks the call).
int DosCommit(int handle);
const int kDosInvalidFunction = 1;
// AH=25h: points interrupt vector `number` at `handler` in the program's
// code segment.
void DosSetVector(int number, void (*handler)(void));
// AX=4400h: the device information word of a handle (bit 7: a device,
// not a file; then bit 1: the console's output); -1 on failure.
enum { kDosIsDevice = 0x80, kDosIsConsoleOutput = 0x02 };
int DosDeviceInformation(int handle);

// Drives count from 0 (A).
// AH=19h: the current drive.
int DosCurrentDrive(void);
// AH=0Eh: makes the drive current.
void DosSelectDrive(int drive);
// AH=47h: the current directory of a drive, without drive letter and
// leading backslash ("" for the root), into 64 bytes; 0 or -1.
int DosCurrentDirectory(int drive, char* out64);
// AX=4300h: the attributes of an entry; -1 when there is none.
int DosGetAttributes(const char* path);
// AH=3Bh: 0 or -1.
int DosChangeDirectory(const char* path);

#endif
