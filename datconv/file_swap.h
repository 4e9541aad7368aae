// The swap of the old and the new data files by four renames, and its undo.
// Rename i moves data set i: the version 3 titles, the version 3 entries,
// the version 4 titles, the version 4 entries, in that order. The old files
// leave their names before the new files take them, so that a swap cut
// short at any point leaves every data set whole under one name.
#ifndef DATCONV_FILE_SWAP_H
#define DATCONV_FILE_SWAP_H

#include "platform/file_identity.h"

struct RenameStep {
  const char* from;
  const char* to;
};

const int kSwapRenameCount = 4;
extern const RenameStep kSwapRenames[kSwapRenameCount];

// Does rename `step` when its name holds the file of identities[step]
// (`identities` null: whatever it holds). 0 on success, -1 on failure.
int DoSwapRename(int step, const FileIdentity* identities);
// Undoes the first `done` renames, last first, with the same check, and
// returns how many are still in force: 0 when all were undone. Undoing
// stops at the first undo that fails, so the live names never hold a mixed
// pair of versions.
int UndoSwapRenames(int done, const FileIdentity* identities);
// Prints where each data set lies with `in_force` renames done, then the
// end of the failure report.
void PrintDataPlaces(int in_force);

#endif
