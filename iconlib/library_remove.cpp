// The new library is written under a name of its own beside the old one,
// put on the disk and read back against the records it was made from
// before it takes the library's name, all under the lock of the library's
// appends: a record that pixtak appends meanwhile waits for the lock and
// then goes into the new library, never into the one that is kept.
#include "iconlib/library_remove.h"

#include "iconlib/library_file.h"
#include "iconlib/record_numbers.h"
#include "platform/file_replace.h"
#include "platform/file_sync.h"
#include "platform/fresh_file.h"
#include "platform/locked_append.h"
#include "platform/regular_file.h"

#include <cstring>

static const char kNewName[] = "iconlib.new";
static const char kKeptName[] = "iconlib.bak";

namespace {

struct RemoveJob {
  IconLibrary* library;
  char** numbers;
  int count;
};

int WriteKept(const RemoveJob& job, const char* new_path) {
  FILE* out = CreateFreshFile(new_path);
  if (out == nullptr) return 0;
  IconRecord record;
  int written = 1;
  for (long index = 0; written && index < job.library->records; index++) {
    if (NumberGiven(job.numbers, job.count, index + 1)) continue;
    written = ReadRecord(job.library, index, record) &&
              fwrite(record, kIconRecordBytes, 1, out) == 1;
  }
  if (SyncFile(out) != 0) written = 0;
  if (fclose(out) != 0) written = 0;
  return written;
}

// The new file read back: the kept records in their order, nothing else.
int CheckKept(const RemoveJob& job, const char* new_path) {
  FILE* in = OpenRegularFile(new_path);
  if (in == nullptr) return 0;
  IconRecord wanted, found;
  int same = 1;
  for (long index = 0; same && index < job.library->records; index++) {
    if (NumberGiven(job.numbers, job.count, index + 1)) continue;
    same = ReadRecord(job.library, index, wanted) &&
           fread(found, kIconRecordBytes, 1, in) == 1 &&
           memcmp(wanted, found, kIconRecordBytes) == 0;
  }
  if (same && fread(found, 1, 1, in) != 0) same = 0;
  fclose(in);
  return same;
}

// Which records now stand earlier, as runs of one shift each.
void SayMoves(const RemoveJob& job) {
  long run_start = 0, run_shift = 0, removed = 0;
  int moves = 0;
  for (long number = 1; number <= job.library->records + 1; number++) {
    int gone = number <= job.library->records && NumberGiven(job.numbers, job.count, number);
    long shift = gone || number > job.library->records ? -1 : removed;
    if (run_start != 0 && shift != run_shift) {
      long run_end = number - 1;
      if (run_end == run_start)
        printf("Record %ld moves up by %ld, to %ld.\n", run_start, run_shift,
               run_start - run_shift);
      else
        printf("Records %ld to %ld move up by %ld, to %ld to %ld.\n", run_start, run_end,
               run_shift, run_start - run_shift, run_end - run_shift);
      moves = 1;
      run_start = 0;
    }
    if (gone) removed++;
    if (run_start == 0 && shift > 0) {
      run_start = number;
      run_shift = shift;
    }
  }
  if (!moves) printf("No record moves.\n");
  fflush(stdout);
}

long CountGiven(const RemoveJob& job) {
  long removed = 0;
  for (long number = 1; number <= job.library->records; number++)
    removed += NumberGiven(job.numbers, job.count, number);
  return removed;
}

int RemoveLocked(const RemoveJob& job) {
  IconLibrary* library = job.library;
  if (library->tail != 0) {
    SayLine("Cannot remove records from damaged icon library file; repair it first.");
    return 1;
  }
  if (!CheckRecordNumbers(job.numbers, job.count, library->records)) return 1;
  char new_path[kPathRoom], kept_path[kPathRoom];
  if (!NameBesideLibrary(library->path, kNewName, new_path) ||
      !NameBesideLibrary(library->path, kKeptName, kept_path))
    return 1;
  if (!WriteKept(job, new_path) || !CheckKept(job, new_path)) {
    remove(new_path);
    SayLine("Cannot write the new icon library file; the library is unchanged.");
    return 1;
  }
  if (ReplaceFileKeepingOld(new_path, library->path, kept_path) != 0) {
    remove(new_path);
    SayLine("Cannot put the new icon library file in place; the library is unchanged.");
    return 1;
  }
  // The names are on the disk when the directory is; a failure here
  // leaves both files whole, so it is said but not undone.
  if (SyncCurrentDirectory() != 0) SayLine("Cannot put the new names on the disk.");
  long removed = CountGiven(job);
  printf("Removed %ld %s; the old library is kept as %s.\n", removed,
         removed == 1 ? "record" : "records", kept_path);
  SayMoves(job);
  return 0;
}

}  // namespace

int RemoveRecords(const char* name, char** numbers, int count) {
  IconLibrary library;
  int lock = OpenLockedLibrary(name, &library);
  if (lock < 0) return 1;
  RemoveJob job = {&library, numbers, count};
  int result = RemoveLocked(job);
  CloseLibrary(&library);
  AppendClose(lock);
  return result;
}
