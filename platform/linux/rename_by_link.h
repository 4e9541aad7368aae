// The fallbacks behind RenameNoReplace on file systems that refuse the
// no-replace flag: a hard link under the new name, then the old name
// removed; and where links are refused too (FAT through FUSE), a plain
// rename after a check that the new name is free.
#ifndef PLATFORM_LINUX_RENAME_BY_LINK_H
#define PLATFORM_LINUX_RENAME_BY_LINK_H

// 0 on success, -1 on failure with nothing changed (as far as the system
// lets the half-done link be taken back).
int RenameByLink(const char* from, const char* to);

// 0 on success, -1 when the new name holds anything (a dangling link too)
// or the rename fails. The check and the rename are two steps: they are one
// only among programs that hold the directory lock (directory_lock.h).
int RenameIfFree(const char* from, const char* to);

#endif
