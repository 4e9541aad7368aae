// The swap of the old and the new data files by four renames, and its undo.
// Rename i moves data set i (data_sets.h) from its name before to its name
// after. The old files leave their names before the new files take them,
// so that a swap cut short at any point leaves every data set whole under
// one name.
#ifndef DATCONV_FILE_SWAP_H
#define DATCONV_FILE_SWAP_H

#include "datconv/data_sets.h"
#include "platform/file_identity.h"

const int kSwapRenameCount = kDataSetCount;

// Does rename `step` when its name holds the file of identities[step]
// (`identities` null: whatever it holds). 0 on success, -1 on failure.
int DoSwapRename(int step, const FileIdentity* identities);
// Undoes the first `done` renames, last first, with the same check, and
// returns how many are still in force: 0 when all were undone. Undoing
// stops at the first undo that fails, so the live names never hold a mixed
// pair of versions.
int UndoSwapRenames(int done, const FileIdentity* identities);
// The file data set i lies in once `renames_done` renames are done.
DataFile PlaceAfter(int renames_done, int i);
// Prints where each data set lies with `in_force` renames done, then the
// end of the failure report.
void PrintDataPlaces(int in_force);

#endif
