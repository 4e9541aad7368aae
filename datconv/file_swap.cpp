#include "datconv/file_swap.h"

#include "datconv/file_names.h"
#include "datconv/run_messages.h"
#include "platform/rename_noreplace.h"

const RenameStep kSwapRenames[kSwapRenameCount] = {
    {kMainName, kMainOldName},
    {kProgramsName, kProgramsOldName},
    {kMainNewName, kMainName},
    {kProgramsNewName, kProgramsName},
};

static int RenameChecked(const char* from, const char* to,
                         const FileIdentity* identity) {
  if (identity != 0 && !NameHoldsFile(from, identity)) return -1;
  return RenameNoReplace(from, to);
}

int DoSwapRename(int step, const FileIdentity* identities) {
  const RenameStep* rename = &kSwapRenames[step];
  return RenameChecked(rename->from, rename->to,
                       identities != 0 ? &identities[step] : 0);
}

int UndoSwapRenames(int done, const FileIdentity* identities) {
  while (done > 0) {
    const RenameStep* rename = &kSwapRenames[done - 1];
    if (RenameChecked(rename->to, rename->from,
                      identities != 0 ? &identities[done - 1] : 0) != 0)
      break;
    --done;
  }
  return done;
}

// The data of rename i lies under its new name when i < in_force, else
// still under its old one.
void PrintDataPlaces(int in_force) {
  for (int i = 0; i < kSwapRenameCount; ++i) {
    const RenameStep* rename = &kSwapRenames[i];
    bool old_data = i < 2;
    PrintDataPlace(old_data ? "V3.xx" : "V4.xx",
                   old_data ? rename->from : rename->to,
                   i < in_force ? rename->to : rename->from);
  }
  PrintPlacesEnd();
}
