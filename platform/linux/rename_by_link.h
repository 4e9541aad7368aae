// The fallback behind RenameNoReplace on file systems that refuse the
// no-replace flag: a hard link under the new name, then the old name removed.
#ifndef PLATFORM_LINUX_RENAME_BY_LINK_H
#define PLATFORM_LINUX_RENAME_BY_LINK_H

// 0 on success, -1 on failure with nothing changed (as far as the system
// lets the half-done link be taken back).
int RenameByLink(const char* from, const char* to);

#endif
