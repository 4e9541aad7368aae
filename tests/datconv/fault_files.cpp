// A stand-in for the rename, the sync and the file identities of the Linux
// file services, linked into datconv_faults ahead of linux_files (which
// gives the rest), so that tests can make a chosen rename, sync or identity
// fail, or stop the run around a rename, without touching the code under
// test. Controlled by the
// environment; call numbers count RenameNoReplace calls from 1, undos too:
//
//   DATCONV_TEST_FAIL_RENAME    comma-separated call numbers of renames
//                               that fail, changing nothing
//   DATCONV_TEST_FAIL_SYNC      the same for SyncFile
//   DATCONV_TEST_FAIL_IDENTIFY  the same for IdentifyFile
//   DATCONV_TEST_SYNC_NOOP      when set, SyncFile succeeds without
//                               flushing, so buffered data meets the disk
//                               at fclose
//   DATCONV_TEST_DAMAGE_AT_SYNC "N:HOW": after SyncFile call N its file
//                               loses data as a full disk can lose it
//                               unreported: HOW is a length to cut it to,
//                               "flip" (its sixth byte changed) or "grow"
//                               (a byte more)
//   DATCONV_TEST_KILL_AFTER_RENAME  the process kills itself (SIGKILL)
//                               right after this rename call
//   DATCONV_TEST_PAUSE_FILE     after rename call DATCONV_TEST_PAUSE_AFTER
//                               the run creates this file and waits until
//                               it is gone again
//   DATCONV_TEST_REPLACE        "N:NAME": after rename call N another file
//                               (holding "fremd") takes the name NAME
//   DATCONV_TEST_CALL_LOG       a file to which each call appends a line
//
// Renames that are not made to fail behave as the real one: they refuse an
// existing target.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/file_sync.h"
#include "platform/rename_noreplace.h"

namespace {

int rename_calls = 0;
int sync_calls = 0;
int identify_calls = 0;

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

int NumberIn(const char* variable) {
  const char* value = getenv(variable);
  return value != nullptr ? atoi(value) : 0;
}

void PauseAfterRename(int call) {
  const char* path = getenv("DATCONV_TEST_PAUSE_FILE");
  if (path == nullptr || NumberIn("DATCONV_TEST_PAUSE_AFTER") != call) return;
  FILE* marker = fopen(path, "w");
  if (marker != nullptr) fclose(marker);
  struct stat st;
  for (int waited = 0; waited < 20000 && stat(path, &st) == 0; ++waited) usleep(1000);
}

void ReplaceAfterRename(int call) {
  const char* setting = getenv("DATCONV_TEST_REPLACE");
  if (setting == nullptr || atoi(setting) != call || strchr(setting, ':') == nullptr) return;
  std::string name = strchr(setting, ':') + 1;
  std::string other = name + ".fremd";
  FILE* file = fopen(other.c_str(), "wb");
  if (file == nullptr) return;
  fputs("fremd", file);
  fclose(file);
  rename(other.c_str(), name.c_str());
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
  int result = rename(from, to) == 0 ? 0 : -1;
  if (NumberIn("DATCONV_TEST_KILL_AFTER_RENAME") == rename_calls) raise(SIGKILL);
  ReplaceAfterRename(rename_calls);
  PauseAfterRename(rename_calls);
  return result;
}

static void DamageAfterSync(FILE* stream, int call) {
  const char* setting = getenv("DATCONV_TEST_DAMAGE_AT_SYNC");
  if (setting == nullptr || atoi(setting) != call || strchr(setting, ':') == nullptr) return;
  std::string how = strchr(setting, ':') + 1;
  int fd = fileno(stream);
  if (how == "flip") {
    char byte = 0;
    if (pread(fd, &byte, 1, 5) == 1) byte = static_cast<char>(byte ^ 0x20);
    if (pwrite(fd, &byte, 1, 5) != 1) perror("pwrite");
  } else if (how == "grow") {
    if (pwrite(fd, "x", 1, lseek(fd, 0, SEEK_END)) != 1) perror("pwrite");
  } else if (ftruncate(fd, atol(how.c_str())) != 0) {
    perror("ftruncate");
  }
}

int SyncFile(FILE* stream) {
  ++sync_calls;
  Log("sync");
  if (CallFails("DATCONV_TEST_FAIL_SYNC", sync_calls)) return -1;
  if (getenv("DATCONV_TEST_SYNC_NOOP") != nullptr) return 0;
  if (fflush(stream) != 0) return -1;
  DamageAfterSync(stream, sync_calls);
  return 0;
}

int SyncCurrentDirectory(void) {
  Log("syncdir");
  return 0;
}

// Device and inode, as the real layer keeps them; NameHoldsFile is here
// too, since the real one lives beside IdentifyFile.
int IdentifyFile(FILE* stream, FileIdentity* identity) {
  ++identify_calls;
  if (CallFails("DATCONV_TEST_FAIL_IDENTIFY", identify_calls)) return -1;
  struct stat st;
  if (fstat(fileno(stream), &st) != 0) return -1;
  *identity = FileIdentity{{static_cast<unsigned long>(st.st_dev),
                            static_cast<unsigned long>(st.st_ino), 0, 0}};
  return 0;
}

bool NameHoldsFile(const char* name, const FileIdentity* identity) {
  struct stat st;
  return stat(name, &st) == 0 && S_ISREG(st.st_mode) &&
         identity->words[0] == static_cast<unsigned long>(st.st_dev) &&
         identity->words[1] == static_cast<unsigned long>(st.st_ino);
}
