// Makes written data durable before files are swapped by name.
#ifndef PLATFORM_FILE_SYNC_H
#define PLATFORM_FILE_SYNC_H

#include <cstdio>

// Flushes the stream and asks the system to put its data on the disk.
// 0 on success, -1 on failure.
int SyncFile(FILE* stream);
// Puts the current directory's entries (names after renames) on the disk.
// 0 on success, -1 on failure; a system without the notion succeeds.
int SyncCurrentDirectory(void);

#endif
