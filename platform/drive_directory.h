// The DOS services nestback uses: drives and their current directories,
// the existence of a path, and the PATH variable. Drives count from 0 (A).
#ifndef PLATFORM_DRIVE_DIRECTORY_H
#define PLATFORM_DRIVE_DIRECTORY_H

#include <cstddef>

// The current drive, 0 for A.
int CurrentDrive(void);
// The full current directory of a drive, e.g. "D:\WORK" or "C:\" (drive
// letter in capitals). 0 on success, -1 when the drive cannot report one or
// the text does not fit in size bytes with its NUL.
int CurrentDirectoryOf(int drive, char* out, size_t size);
// 0 when an entry of that name exists (attribute query), -1 otherwise.
int QueryAttributes(const char* path);
// Makes the drive current; 0, or -1 when the drive did not become current.
int SelectDrive(int drive);
// Changes the current directory of the drive the path names; 0 or -1.
int ChangeDirectory(const char* path);
// The value of the environment variable PATH, or a null pointer when unset.
const char* PathVariable(void);

#endif
