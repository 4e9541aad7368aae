// The conversion run, step by step:
//
//   1. the start line;
//   2. the directory's lock, so that no second conversion runs in it at the
//      same time; held: report and stop; then the six names looked up
//      without regard to case (data_sets.h); a name there in two
//      spellings: report and stop;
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
//      close the new files and read them back: each must hold exactly the
//      records written (a disk may take every write and the close and
//      keep less); close the old files;
//  10. the four renames, each only while its name still holds the file this
//      run read or wrote, in an order that frees each name before it is
//      taken; then put the directory on the disk;
//  11. the four success lines, exit code 0.
//
// Every failure reports and ends with exit code 1. Up to step 6 nothing has
// been created. A failure in steps 7 to 9 closes what is open and removes
// the new files; a new file that does not read back as written is a write
// failure. A failed rename undoes the renames before it in reverse
// order and removes the new files; should an undo fail too, undoing stops
// there, nothing is removed, and the report tells where each data set lies.
// From the first rename on, the break key cannot end the run.
#include "datconv/conversion_run.h"

#include <cstdio>
#include <cstring>

#include "datconv/conversion.h"
#include "datconv/data_sets.h"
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

// The streams of the data sets, by their index in kDataSets.
struct ConversionFiles {
  FILE* streams[kDataSetCount];
  FileIdentity identities[kDataSetCount];
};

enum FailedStep { kNoFailure, kReadFailed, kWriteFailed, kCloseFailed };

struct StepResult {
  FailedStep step;
  DataFile file;  // the file the step failed on
};

}  // namespace

static StepResult Succeeded(void) {
  StepResult result = {kNoFailure, kMainFile};
  return result;
}

static StepResult Failed(FailedStep step, DataFile file) {
  StepResult result = {step, file};
  return result;
}

// A failure on the file of data set i: reading it when the run reads it,
// writing it when the run writes it.
static StepResult FailedOnSet(int i) {
  const DataSet* set = &kDataSets[i];
  return Failed(set->written ? kWriteFailed : kReadFailed, set->before);
}

// "PROGRAMS.XX" is measured only when "MAIN.XX" has the right length.
static bool IsVersion3Pair(const ConversionFiles* files) {
  for (int i = 0; i < kDataSetCount; ++i) {
    if (kDataSets[i].written) continue;
    if (!FitsDataSet(&kDataSets[i], StreamLength(files->streams[i]))) return false;
  }
  return true;
}

// Any file that opens under the name is in the way of the rename.
static bool FileExists(const char* name) {
  FILE* file = fopen(name, "rb");
  if (file == 0) return false;
  fclose(file);
  return true;
}

// Closes the open files of the data sets the run writes (`written`) or
// reads, and forgets them. Returns the data set whose close failed first,
// or -1.
static int CloseFiles(ConversionFiles* files, bool written) {
  int failed = -1;
  for (int i = 0; i < kDataSetCount; ++i) {
    FILE** stream = &files->streams[i];
    if (*stream == 0 || kDataSets[i].written != written) continue;
    if (fclose(*stream) != 0 && failed < 0) failed = i;
    *stream = 0;
  }
  return failed;
}

static void CloseAllFiles(ConversionFiles* files) {
  CloseFiles(files, false);
  CloseFiles(files, true);
}

// Removes the new files of the data sets before `end`.
static void RemoveNewFiles(int end) {
  for (int i = 0; i < end; ++i) {
    if (kDataSets[i].written) remove(NameOf(kDataSets[i].before));
  }
}

// After a failed rename: a new file goes only while its name still holds
// the file this run wrote.
static void RemoveWrittenNewFiles(const FileIdentity* identities) {
  for (int i = 0; i < kDataSetCount; ++i) {
    const char* name = NameOf(kDataSets[i].before);
    if (kDataSets[i].written && NameHoldsFile(name, &identities[i])) remove(name);
  }
}

// Which file each stream has, for the checks before the renames; taken
// when the files are complete.
static StepResult IdentifyFiles(ConversionFiles* files) {
  for (int i = 0; i < kDataSetCount; ++i) {
    if (IdentifyFile(files->streams[i], &files->identities[i]) != 0) return FailedOnSet(i);
  }
  return Succeeded();
}

// The record loops run twice: once writing the new files, and once reading
// them back, converting the old records again and comparing, since a disk
// can take every write and the close and still keep less than was written.
// A dry run goes through them once more, only counting.
enum RecordPass { kWriting, kReadingBack, kCounting };

// Writes the record, or in the read-back takes the next one and compares.
static bool PutRecord(FILE* v4, const unsigned char* bytes, size_t size, RecordPass pass) {
  if (pass == kCounting) return true;
  if (pass == kWriting) return fwrite(bytes, 1, size, v4) == size;
  unsigned char found[kProgramEntryV4Size];
  return fread(found, 1, size, v4) == size && memcmp(found, bytes, size) == 0;
}

// `records` counts the records put.
static StepResult WriteTitles(FILE* main_v3, FILE* main_v4, RecordPass pass, long* records) {
  unsigned char v3_bytes[kMenuTitleV3Size];
  unsigned char v4_bytes[kMenuTitleV4Size];
  for (int menu = 0; menu < kMenuCount; ++menu) {
    if (fread(v3_bytes, 1, sizeof v3_bytes, main_v3) != sizeof v3_bytes)
      return Failed(kReadFailed, kMainFile);
    MenuTitleV3 v3;
    MenuTitleV4 v4;
    DecodeMenuTitleV3(v3_bytes, &v3);
    if (!ConvertTitle(&v3, &v4)) continue;
    EncodeMenuTitleV4(&v4, v4_bytes);
    if (!PutRecord(main_v4, v4_bytes, sizeof v4_bytes, pass))
      return Failed(kWriteFailed, kMainNewFile);
    ++*records;
  }
  return Succeeded();
}

static StepResult WriteEntries(FILE* programs_v3, FILE* programs_v4, RecordPass pass,
                               long* records) {
  unsigned char v3_bytes[kProgramEntryV3Size];
  unsigned char v4_bytes[kProgramEntryV4Size];
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (fread(v3_bytes, 1, sizeof v3_bytes, programs_v3) != sizeof v3_bytes)
      return Failed(kReadFailed, kProgramsFile);
    ProgramEntryV3 v3;
    ProgramEntryV4 v4;
    DecodeProgramEntryV3(v3_bytes, &v3);
    if (!ConvertEntry(&v3, slot, &v4)) continue;
    EncodeProgramEntryV4(&v4, v4_bytes);
    if (!PutRecord(programs_v4, v4_bytes, sizeof v4_bytes, pass))
      return Failed(kWriteFailed, kProgramsNewFile);
    ++*records;
  }
  return Succeeded();
}

// records[i] receives the count of records put for written data set i.
static StepResult ConvertPair(FILE* const* streams, RecordPass pass,
                              long* records) {
  for (int i = 0; i < kDataSetCount; ++i) records[i] = 0;
  StepResult result = WriteTitles(streams[kTitlesV3Set], streams[kTitlesV4Set], pass,
                                  &records[kTitlesV4Set]);
  if (result.step != kNoFailure) return result;
  return WriteEntries(streams[kEntriesV3Set], streams[kEntriesV4Set], pass,
                      &records[kEntriesV4Set]);
}

// Closes the new files reopened for the read-back, of the data sets before
// `end`.
static void CloseReopened(FILE* const* streams, int end) {
  for (int i = 0; i < end; ++i) {
    if (kDataSets[i].written && streams[i] != 0) fclose(streams[i]);
  }
}

// Reopens the closed new files and compares them, length and bytes, with
// what the old files, read again from their start, convert to. Whatever
// differs, or cannot be read, is a write failure of that file.
static StepResult ReadBack(const ConversionFiles* files) {
  FILE* streams[kDataSetCount];
  for (int i = 0; i < kDataSetCount; ++i) {
    const DataSet* set = &kDataSets[i];
    streams[i] = set->written ? fopen(NameOf(set->before), "rb") : files->streams[i];
    bool ready = streams[i] != 0 && (set->written || fseek(streams[i], 0, SEEK_SET) == 0);
    if (!ready) {
      CloseReopened(streams, i);
      return FailedOnSet(i);
    }
  }
  long records[kDataSetCount];
  StepResult result = ConvertPair(streams, kReadingBack, records);
  unsigned char beyond;
  for (int i = 0; i < kDataSetCount && result.step == kNoFailure; ++i) {
    if (kDataSets[i].written && fread(&beyond, 1, 1, streams[i]) != 0) result = FailedOnSet(i);
  }
  CloseReopened(streams, kDataSetCount);
  return result;
}

// Steps 8 and 9. Buffered data that cannot be written shows as a failed
// sync; the files are closed on every path, the new ones read back after
// their close.
static StepResult ConvertAndClose(ConversionFiles* files) {
  FILE** streams = files->streams;
  long records[kDataSetCount];
  StepResult result = ConvertPair(streams, kWriting, records);
  for (int i = 0; i < kDataSetCount && result.step == kNoFailure; ++i) {
    if (kDataSets[i].written && SyncFile(streams[i]) != 0) result = FailedOnSet(i);
  }
  if (result.step == kNoFailure) result = IdentifyFiles(files);
  int close_failed = CloseFiles(files, true);
  if (result.step == kNoFailure && close_failed >= 0)
    result = Failed(kCloseFailed, kDataSets[close_failed].before);
  if (result.step == kNoFailure) result = ReadBack(files);
  close_failed = CloseFiles(files, false);
  if (result.step == kNoFailure && close_failed >= 0)
    result = Failed(kCloseFailed, kDataSets[close_failed].before);
  return result;
}

// Names every used entry whose path is cut to the field's length, reading
// the version 3 entries from the start: on `out`, as done or as what a
// conversion would do.
static StepResult ListCutPaths(FILE* programs_v3, FILE* out, bool done) {
  if (fseek(programs_v3, 0, SEEK_SET) != 0) return Failed(kReadFailed, kProgramsFile);
  unsigned char v3_bytes[kProgramEntryV3Size];
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (fread(v3_bytes, 1, sizeof v3_bytes, programs_v3) != sizeof v3_bytes)
      return Failed(kReadFailed, kProgramsFile);
    ProgramEntryV3 v3;
    ProgramEntryV4 v4;
    DecodeProgramEntryV3(v3_bytes, &v3);
    char joined[kJoinedPathRoom];
    if (ConvertEntry(&v3, slot, &v4) && JoinPath(&v3, joined))
      PrintPathCut(out, done, v4.name, slot, joined, v4.path);
  }
  return Succeeded();
}

static void PrintStepFailure(StepResult result) {
  const char* name = NameOf(result.file);
  if (result.step == kReadFailed) PrintReadFailure(name);
  if (result.step == kWriteFailed) PrintWriteFailure(name);
  if (result.step == kCloseFailed) PrintCloseFailure(name);
}

// Step 10 after rename `failed` could not be done.
static void RecoverFromRenameFailure(int failed, const FileIdentity* identities) {
  const DataSet* refused = &kDataSets[failed];
  int in_force = UndoSwapRenames(failed, identities);
  if (in_force == 0) {
    RemoveWrittenNewFiles(identities);
    PrintRenameFailure(NameOf(refused->before), NameOf(refused->after));
    return;
  }
  const DataSet* stuck = &kDataSets[in_force - 1];
  PrintRenameUndoFailure(NameOf(refused->before), NameOf(refused->after),
                         NameOf(stuck->after), NameOf(stuck->before));
  PrintDataPlaces(in_force);
}

// Opens the data sets the run reads, where renames_done renames of a swap
// left them, and tests that they are a version 3 pair; false, with the
// failure written and every file closed, when not.
static bool OpenVersion3Pair(ConversionFiles* files, int renames_done) {
  for (int i = 0; i < kDataSetCount; ++i) {
    if (!kDataSets[i].written) files->streams[i] = fopen(NameOf(PlaceAfter(renames_done, i)), "rb");
  }
  if (files->streams[kTitlesV3Set] == 0 || files->streams[kEntriesV3Set] == 0) {
    PrintOpenFailure();
    CloseAllFiles(files);
    return false;
  }
  if (!IsVersion3Pair(files)) {
    PrintNotVersion3();
    CloseAllFiles(files);
    return false;
  }
  return true;
}

// The directory lock, then the data files' names as they are spelt on
// disk; false, with the failure written, when another run holds the
// directory or a name is there in two spellings.
static bool TakeDirectoryAndNames(void) {
  if (LockCurrentDirectory() == kDirectoryBusy) {
    PrintDirectoryBusy();
    return false;
  }
  char one[kDataFileNameRoom];
  char other[kDataFileNameRoom];
  if (!FindDataFileNames(one, other)) {
    PrintTwoSpellings(one, other);
    return false;
  }
  return true;
}

int RunConversion(void) {
  PrintStartLine();

  if (!TakeDirectoryAndNames()) return 1;
  if (RestoreInterruptedSwap() == kRestoreFailed) return 1;

  ConversionFiles files = {{0, 0, 0, 0}, {}};
  if (!OpenVersion3Pair(&files, 0)) return 1;

  bool main_old_present = FileExists(NameOf(kMainOldFile));
  bool programs_old_present = FileExists(NameOf(kProgramsOldFile));
  if (main_old_present || programs_old_present) {
    PrintOldFilesPresent(main_old_present, programs_old_present);
    CloseAllFiles(&files);
    return 1;
  }

  for (int i = 0; i < kDataSetCount; ++i) {
    if (!kDataSets[i].written) continue;
    const char* name = NameOf(kDataSets[i].before);
    files.streams[i] = CreateFreshFile(name);
    if (files.streams[i] == 0) {
      CloseAllFiles(&files);
      RemoveNewFiles(i);
      PrintCreateFailure(name);
      return 1;
    }
  }

  StepResult result = ConvertAndClose(&files);
  if (result.step != kNoFailure) {
    RemoveNewFiles(kDataSetCount);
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
  FILE* old_entries = fopen(NameOf(kProgramsOldFile), "rb");
  if (old_entries != 0) {
    ListCutPaths(old_entries, stderr, true);
    fclose(old_entries);
  }
  PrintSuccess();
  return 0;
}

int RunDryConversion(void) {
  PrintStartLine();
  PrintDryRunStart();

  if (!TakeDirectoryAndNames()) return 1;
  // Where an interrupted swap left the pair, a conversion would first put
  // it back, freeing the old names.
  int renames_done = FindInterruptedSwap();
  if (renames_done > 0) PrintSwapWouldBeRestored(renames_done >= 2);

  ConversionFiles files = {{0, 0, 0, 0}, {}};
  if (!OpenVersion3Pair(&files, renames_done)) return 1;
  bool main_old_present = renames_done == 0 && FileExists(NameOf(kMainOldFile));
  bool programs_old_present = renames_done == 0 && FileExists(NameOf(kProgramsOldFile));
  if (main_old_present || programs_old_present) {
    PrintOldFilesPresent(main_old_present, programs_old_present);
    CloseAllFiles(&files);
    return 1;
  }

  long records[kDataSetCount];
  StepResult result = ConvertPair(files.streams, kCounting, records);
  if (result.step == kNoFailure)
    result = ListCutPaths(files.streams[kEntriesV3Set], stdout, false);
  CloseAllFiles(&files);
  if (result.step != kNoFailure) {
    PrintStepFailure(result);
    return 1;
  }
  PrintDryRunOutcome(records[kTitlesV4Set], records[kEntriesV4Set]);
  return 0;
}
