// A stand-in for the Linux file services, linked into datconv_faults in
// place of linux_files, so that tests can make a chosen rename or sync fail
// without touching the code under test. Controlled by the environment:
//
//   DATCONV_TEST_FAIL_RENAME  comma-separated call numbers (from 1) of
//                             RenameNoReplace that fail, changing nothing
//   DATCONV_TEST_FAIL_SYNC    the same for SyncFile
//   DATCONV_TEST_SYNC_NOOP    when set, SyncFile succeeds without flushing,
//                             so buffered data meets the disk at fclose
//   DATCONV_TEST_CALL_LOG     a file to which each call appends a line
//
// Renames that are not made to fail behave as the real one: they refuse an
// existing target.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/file_sync.h"
#include "platform/rename_noreplace.h"

namespace {

int rename_calls = 0;
int sync_calls = 0;

bool CallFails(const char* variable, int call) {
  const char* list = getenv(variable);
  if (list == nullptr) return false;
  std::string numbers = std::string(",") + list + ",";
  return numbers.find("," + std::to_string(call) + ",") != std::string::npos;
}

void Log(const std::string& line) {
  const char* path = getenv("DATCONV_TEST_CALL_LOG");
  if (path == nullptr) return;
  FILE* log = fopen(path, "a");
  if (log == nullptr) return;
  fprintf(log, "%s\n", line.c_str());
  fclose(log);
}

}  // namespace

int RenameNoReplace(const char* from, const char* to) {
  ++rename_calls;
  Log(std::string("rename ") + from + " " + to);
  if (CallFails("DATCONV_TEST_FAIL_RENAME", rename_calls)) return -1;
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to) == 0 ? 0 : -1;
}

int SyncFile(FILE* stream) {
  ++sync_calls;
  Log("sync");
  if (CallFails("DATCONV_TEST_FAIL_SYNC", sync_calls)) return -1;
  if (getenv("DATCONV_TEST_SYNC_NOOP") != nullptr) return 0;
  return fflush(stream) == 0 ? 0 : -1;
}

int SyncCurrentDirectory(void) {
  Log("syncdir");
  return 0;
}
