// The conversion run, step by step:
//
//   1. the start line;
//   2. the directory's lock, so that no second conversion runs in it at the
//      same time; held: report and stop;
//   3. a swap that an earlier run left half done is undone (see
//      interrupted_swap.h), with a line that says so;
//   4. open "MAIN.XX", then "PROGRAMS.XX" (the second also when the first
//      failed); either missing: the open failure lines;
//   5. recognition by the lengths 600 and 68000: otherwise the
//      not-version-3 lines;
//   6. "MAINOLD.XX" or "PROGOLD.XX" already there: the renames could never
//      succeed, so stop before anything is created;
//   7. create "MAIN4.XX", then "PROG4.XX", each afresh: a file or link left
//      under the name is removed, never written through;
//   8. convert and write every title, then every entry;
//   9. put the new files on the disk, note which file each of the four is,
//      close all four files;
//  10. the four renames, each only while its name still holds the file this
//      run read or wrote, in an order that frees each name before it is
//      taken; then put the directory on the disk;
//  11. the four success lines, exit code 0.
//
// Every failure reports and ends with exit code 1. Up to step 6 nothing has
// been created. A failure in steps 7 to 9 closes what is open and removes
// the new files. A failed rename undoes the renames before it in reverse
// order and removes the new files; should an undo fail too, undoing stops
// there, nothing is removed, and the report tells where each data set lies.
// From the first rename on, the break key cannot end the run.
#include "datconv/conversion_run.h"

#include <cstdio>

#include "datconv/conversion.h"
#include "datconv/file_names.h"
#include "datconv/file_swap.h"
#include "datconv/interrupted_swap.h"
#include "datconv/records.h"
#include "datconv/run_messages.h"
#include "platform/break_hold.h"
#include "platform/directory_lock.h"
#include "platform/file_identity.h"
#include "platform/file_sync.h"
#include "platform/fresh_file.h"

namespace {

// The streams in the order of the renames that move their files.
struct ConversionFiles {
  FILE* main_v3;
  FILE* programs_v3;
  FILE* main_v4;
  FILE* programs_v4;
  FileIdentity identities[kSwapRenameCount];
};

enum FailedStep { kNoFailure, kReadFailed, kWriteFailed, kCloseFailed };

struct StepResult {
  FailedStep step;
  const char* name;  // the file the step failed on
};

}  // namespace

static StepResult Succeeded(void) {
  StepResult result = {kNoFailure, 0};
  return result;
}

static StepResult Failed(FailedStep step, const char* name) {
  StepResult result = {step, name};
  return result;
}

// The length as the system reports it; the read position is back at the
// start afterwards. -1 when the file cannot be measured.
static long FileLength(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  long length = ftell(file);
  if (fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

// "PROGRAMS.XX" is measured only when "MAIN.XX" has the right length.
static bool IsVersion3Pair(FILE* main_v3, FILE* programs_v3) {
  if (FileLength(main_v3) != kMainV3Length) return false;
  return FileLength(programs_v3) == kProgramsV3Length;
}

// Any file that opens under the name is in the way of the rename.
static bool FileExists(const char* name) {
  FILE* file = fopen(name, "rb");
  if (file == 0) return false;
  fclose(file);
  return true;
}

// Closes every open file of the run and forgets it. Returns the name of the
// first file whose close failed, or 0.
static const char* CloseFiles(ConversionFiles* files) {
  FILE** streams[4] = {&files->main_v3, &files->programs_v3, &files->main_v4,
                       &files->programs_v4};
  const char* names[4] = {kMainName, kProgramsName, kMainNewName,
                          kProgramsNewName};
  const char* failed = 0;
  for (int i = 0; i < 4; ++i) {
    if (*streams[i] == 0) continue;
    if (fclose(*streams[i]) != 0 && failed == 0) failed = names[i];
    *streams[i] = 0;
  }
  return failed;
}

static void RemoveNewFiles(void) {
  remove(kMainNewName);
  remove(kProgramsNewName);
}

// After a failed rename: a new file goes only while its name still holds
// the file this run wrote.
static void RemoveWrittenNewFiles(const FileIdentity* identities) {
  for (int i = 2; i < kSwapRenameCount; ++i) {
    if (NameHoldsFile(kSwapRenames[i].from, &identities[i]))
      remove(kSwapRenames[i].from);
  }
}

// Which file each stream has, for the checks before the renames; taken
// when the files are complete.
static StepResult IdentifyFiles(ConversionFiles* files) {
  FILE* streams[kSwapRenameCount] = {files->main_v3, files->programs_v3,
                                     files->main_v4, files->programs_v4};
  for (int i = 0; i < kSwapRenameCount; ++i) {
    if (IdentifyFile(streams[i], &files->identities[i]) != 0)
      return Failed(i < 2 ? kReadFailed : kWriteFailed, kSwapRenames[i].from);
  }
  return Succeeded();
}

static StepResult WriteTitles(FILE* main_v3, FILE* main_v4) {
  unsigned char v3_bytes[kMenuTitleV3Size];
  unsigned char v4_bytes[kMenuTitleV4Size];
  for (int menu = 0; menu < kMenuCount; ++menu) {
    if (fread(v3_bytes, 1, sizeof v3_bytes, main_v3) != sizeof v3_bytes)
      return Failed(kReadFailed, kMainName);
    MenuTitleV3 v3;
    MenuTitleV4 v4;
    DecodeMenuTitleV3(v3_bytes, &v3);
    if (!ConvertTitle(&v3, &v4)) continue;
    EncodeMenuTitleV4(&v4, v4_bytes);
    if (fwrite(v4_bytes, 1, sizeof v4_bytes, main_v4) != sizeof v4_bytes)
      return Failed(kWriteFailed, kMainNewName);
  }
  return Succeeded();
}

static StepResult WriteEntries(FILE* programs_v3, FILE* programs_v4) {
  unsigned char v3_bytes[kProgramEntryV3Size];
  unsigned char v4_bytes[kProgramEntryV4Size];
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (fread(v3_bytes, 1, sizeof v3_bytes, programs_v3) != sizeof v3_bytes)
      return Failed(kReadFailed, kProgramsName);
    ProgramEntryV3 v3;
    ProgramEntryV4 v4;
    DecodeProgramEntryV3(v3_bytes, &v3);
    if (!ConvertEntry(&v3, slot, &v4)) continue;
    EncodeProgramEntryV4(&v4, v4_bytes);
    if (fwrite(v4_bytes, 1, sizeof v4_bytes, programs_v4) != sizeof v4_bytes)
      return Failed(kWriteFailed, kProgramsNewName);
  }
  return Succeeded();
}

// Steps 8 and 9. Buffered data that cannot be written shows as a failed
// sync; the files are closed on every path.
static StepResult ConvertAndClose(ConversionFiles* files) {
  StepResult result = WriteTitles(files->main_v3, files->main_v4);
  if (result.step == kNoFailure)
    result = WriteEntries(files->programs_v3, files->programs_v4);
  if (result.step == kNoFailure && SyncFile(files->main_v4) != 0)
    result = Failed(kWriteFailed, kMainNewName);
  if (result.step == kNoFailure && SyncFile(files->programs_v4) != 0)
    result = Failed(kWriteFailed, kProgramsNewName);
  if (result.step == kNoFailure) result = IdentifyFiles(files);
  const char* close_failed = CloseFiles(files);
  if (result.step == kNoFailure && close_failed != 0)
    result = Failed(kCloseFailed, close_failed);
  return result;
}

static void PrintStepFailure(StepResult result) {
  if (result.step == kReadFailed) PrintReadFailure(result.name);
  if (result.step == kWriteFailed) PrintWriteFailure(result.name);
  if (result.step == kCloseFailed) PrintCloseFailure(result.name);
}

// Step 10 after rename `failed` could not be done.
static void RecoverFromRenameFailure(int failed, const FileIdentity* identities) {
  const RenameStep* refused = &kSwapRenames[failed];
  int in_force = UndoSwapRenames(failed, identities);
  if (in_force == 0) {
    RemoveWrittenNewFiles(identities);
    PrintRenameFailure(refused->from, refused->to);
    return;
  }
  const RenameStep* stuck = &kSwapRenames[in_force - 1];
  PrintRenameUndoFailure(refused->from, refused->to, stuck->to, stuck->from);
  PrintDataPlaces(in_force);
}

int RunConversion(void) {
  PrintStartLine();

  if (LockCurrentDirectory() == kDirectoryBusy) {
    PrintDirectoryBusy();
    return 1;
  }
  if (RestoreInterruptedSwap() == kRestoreFailed) return 1;

  ConversionFiles files = {0, 0, 0, 0, {}};
  files.main_v3 = fopen(kMainName, "rb");
  files.programs_v3 = fopen(kProgramsName, "rb");
  if (files.main_v3 == 0 || files.programs_v3 == 0) {
    PrintOpenFailure();
    CloseFiles(&files);
    return 1;
  }

  if (!IsVersion3Pair(files.main_v3, files.programs_v3)) {
    PrintNotVersion3();
    CloseFiles(&files);
    return 1;
  }

  bool main_old_present = FileExists(kMainOldName);
  bool programs_old_present = FileExists(kProgramsOldName);
  if (main_old_present || programs_old_present) {
    PrintOldFilesPresent(main_old_present, programs_old_present);
    CloseFiles(&files);
    return 1;
  }

  files.main_v4 = CreateFreshFile(kMainNewName);
  if (files.main_v4 == 0) {
    CloseFiles(&files);
    PrintCreateFailure(kMainNewName);
    return 1;
  }
  files.programs_v4 = CreateFreshFile(kProgramsNewName);
  if (files.programs_v4 == 0) {
    CloseFiles(&files);
    remove(kMainNewName);
    PrintCreateFailure(kProgramsNewName);
    return 1;
  }

  StepResult result = ConvertAndClose(&files);
  if (result.step != kNoFailure) {
    RemoveNewFiles();
    PrintStepFailure(result);
    return 1;
  }

  HoldBreakToEnd();
  int done = 0;
  while (done < kSwapRenameCount && DoSwapRename(done, files.identities) == 0)
    ++done;
  if (done < kSwapRenameCount) {
    RecoverFromRenameFailure(done, files.identities);
    return 1;
  }

  // The renames are done and visible; a directory that cannot be synced
  // (a system without the notion, or a failing disk) leaves nothing that an
  // undo could make safer, so the conversion stands.
  SyncCurrentDirectory();
  PrintSuccess();
  return 0;
}
