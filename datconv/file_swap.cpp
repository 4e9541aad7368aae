/*
 * Moves data sets between their names by walking kDataSets forward for the swap and backward for
 * its undo. The count of renames in force is the only state, passed in and returned, and it alone
 * tells where each set lies.
 */
#include "datconv/file_swap.h"

#include "datconv/run_messages.h"
#include "platform/rename_noreplace.h"

static int RenameChecked(const char* from, const char* to,
                         const FileIdentity* identity) {
  if (identity != 0 && !NameHoldsFile(from, identity)) return -1;
  return RenameNoReplace(from, to);
}

int DoSwapRename(int step, const FileIdentity* identities) {
  const DataSet* set = &kDataSets[step];
  return RenameChecked(NameOf(set->before), NameOf(set->after),
                       identities != 0 ? &identities[step] : 0);
}

int UndoSwapRenames(int done, const FileIdentity* identities) {
  // With done at 3, MAIN.XX first goes back to MAIN4.XX, which frees the name that set 0 needs
  // last. If the next undo fails, 2 is returned.
  while (done > 0) {
    const DataSet* set = &kDataSets[done - 1];
    if (RenameChecked(NameOf(set->after), NameOf(set->before),
                      identities != 0 ? &identities[done - 1] : 0) != 0)
      break;
    --done;
  }
  return done;
}

DataFile PlaceAfter(int renames_done, int i) {
  const DataSet* set = &kDataSets[i];
  return i < renames_done ? set->after : set->before;
}

void PrintDataPlaces(int in_force) {
  for (int i = 0; i < kSwapRenameCount; ++i) {
    const DataSet* set = &kDataSets[i];
    PrintDataPlace(set->version, NameOf(set->named_for), NameOf(PlaceAfter(in_force, i)));
  }
  PrintPlacesEnd();
}
