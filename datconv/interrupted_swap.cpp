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

#include <cstdio>
#include <cstring>

#include "datconv/file_names.h"
#include "datconv/file_swap.h"
#include "datconv/records.h"
#include "datconv/run_messages.h"
#include "platform/break_hold.h"

namespace {

const char* const kSwapNames[] = {kMainName,    kProgramsName,  kMainNewName,
                                  kProgramsNewName, kMainOldName, kProgramsOldName};
const int kSwapNameCount = 6;

}  // namespace

// The length of the file under the name, or -1 when none opens there.
static long LengthOf(const char* name) {
  FILE* file = fopen(name, "rb");
  if (file == 0) return -1;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  fclose(file);
  return length;
}

static bool WholeRecords(long length, long record_size, long most) {
  return length >= 0 && length % record_size == 0 && length / record_size <= most;
}

// Whether data set i can have this length.
static bool FitsDataSet(int i, long length) {
  if (i == 0) return length == kMainV3Length;
  if (i == 1) return length == kProgramsV3Length;
  if (i == 2) return WholeRecords(length, kMenuTitleV4Size, kMenuCount);
  return WholeRecords(length, kProgramEntryV4Size, kSlotCount);
}

static const char* PlaceAfter(int renames_done, int i) {
  return i < renames_done ? kSwapRenames[i].to : kSwapRenames[i].from;
}

static bool IsPlaceAfter(int renames_done, const char* name) {
  for (int i = 0; i < kSwapRenameCount; ++i) {
    if (strcmp(PlaceAfter(renames_done, i), name) == 0) return true;
  }
  return false;
}

static bool IsStateAfter(int renames_done) {
  for (int i = 0; i < kSwapRenameCount; ++i) {
    if (!FitsDataSet(i, LengthOf(PlaceAfter(renames_done, i)))) return false;
  }
  for (int n = 0; n < kSwapNameCount; ++n) {
    if (!IsPlaceAfter(renames_done, kSwapNames[n]) && LengthOf(kSwapNames[n]) >= 0)
      return false;
  }
  return true;
}

SwapRestore RestoreInterruptedSwap(void) {
  int renames_done = 0;
  for (int k = 1; k < kSwapRenameCount && renames_done == 0; ++k) {
    if (IsStateAfter(k)) renames_done = k;
  }
  if (renames_done == 0) return kNothingToRestore;

  HoldBreakToEnd();
  int in_force = UndoSwapRenames(renames_done, 0);
  if (in_force == 0) {
    PrintSwapRestored(renames_done >= 2);
    return kSwapRestored;
  }
  const RenameStep* stuck = &kSwapRenames[in_force - 1];
  PrintRestoreFailure(stuck->to, stuck->from);
  PrintDataPlaces(in_force);
  return kRestoreFailed;
}
