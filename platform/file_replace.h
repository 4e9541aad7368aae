// Puts a newly written file in the place of another while keeping the one
// it replaces under a third name, such as a library and its backup.
#ifndef PLATFORM_FILE_REPLACE_H
#define PLATFORM_FILE_REPLACE_H

// Afterwards `name` holds what `fresh` held and `kept` what `name` held; a
// file that was under `kept` before is gone. On Linux `name` never stops
// holding one of the two: the old file gets its second name first and the
// fresh one then takes `name` in one rename. Under DOS the two renames
// follow each other, and a failed second one moves the old file back.
// 0 on success; -1 on failure, with `name` holding the old file still.
int ReplaceFileKeepingOld(const char* fresh, const char* name, const char* kept);

#endif
