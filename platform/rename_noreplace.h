// Renames a file within its directory the way DOS does: it fails, changing
// nothing, when a file of the new name already exists.
#ifndef PLATFORM_RENAME_NOREPLACE_H
#define PLATFORM_RENAME_NOREPLACE_H

// 0 on success, -1 on failure.
int RenameNoReplace(const char* from, const char* to);

#endif
