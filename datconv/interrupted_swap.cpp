// The new files are on the disk before the first rename, and each rename
// is done whole or not at all, so after k renames (1 to 3) the six names
// hold exactly this: the data of rename i under its new name for i < k,
// under its old name otherwise, and nothing under the other names. A state
// is taken for such a one only when every data set has a length it can
// have: 600 and 68000 bytes for the old files, whole records (no more than
// there are titles and slots) for the new ones. The renames are undone
// rather than finished: that is the path every failed swap takes, and it
// leaves the version 3 pair, from which the run then makes the new files
// afresh.
#include "datconv/interrupted_swap.h"

#include "datconv/data_sets.h"
#include "datconv/file_swap.h"
#include "datconv/run_messages.h"
#include "platform/break_hold.h"

static bool IsPlaceAfter(int renames_done, DataFile file) {
  for (int i = 0; i < kSwapRenameCount; ++i) {
    if (PlaceAfter(renames_done, i) == file) return true;
  }
  return false;
}

static bool IsStateAfter(int renames_done) {
  for (int i = 0; i < kSwapRenameCount; ++i) {
    if (!FitsDataSet(&kDataSets[i], LengthOfFile(NameOf(PlaceAfter(renames_done, i)))))
      return false;
  }
  for (int n = 0; n < kDataFileCount; ++n) {
    DataFile file = static_cast<DataFile>(n);
    if (!IsPlaceAfter(renames_done, file) && LengthOfFile(NameOf(file)) >= 0) return false;
  }
  return true;
}

int FindInterruptedSwap(void) {
  for (int k = 1; k < kSwapRenameCount; ++k) {
    if (IsStateAfter(k)) return k;
  }
  return 0;
}

SwapRestore RestoreInterruptedSwap(void) {
  int renames_done = FindInterruptedSwap();
  if (renames_done == 0) return kNothingToRestore;

  HoldBreakToEnd();
  int in_force = UndoSwapRenames(renames_done, 0);
  if (in_force == 0) {
    PrintSwapRestored(renames_done >= 2);
    return kSwapRestored;
  }
  const DataSet* stuck = &kDataSets[in_force - 1];
  PrintRestoreFailure(NameOf(stuck->after), NameOf(stuck->before));
  PrintDataPlaces(in_force);
  return kRestoreFailed;
}
