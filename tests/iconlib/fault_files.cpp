// A stand-in for the fresh files, the sync and the replacement of the
// Linux file services, linked into iconlib_faults ahead of linux_files
// (which gives the rest), so that tests can make one of them fail without
// touching the code under test. Controlled by the environment:
//
//   ICONLIB_TEST_FULL_DISK   the fresh file whose name ends in this text
//                            is written to a full device: its writes fail
//                            as on a full disk, at the latest at the flush
//   ICONLIB_TEST_FAIL_SYNC   when set, SyncFile fails
//   ICONLIB_TEST_FAIL_REPLACE  when set, ReplaceFileKeepingOld fails,
//                            changing nothing
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_replace.h"
#include "platform/file_sync.h"
#include "platform/fresh_file.h"

namespace {

bool EndsWith(const char* name, const char* ending) {
  size_t length = strlen(name), tail = strlen(ending);
  return length >= tail && strcmp(name + length - tail, ending) == 0;
}

}  // namespace

FILE* CreateFreshFile(const char* name) {
  if (unlink(name) != 0 && errno != ENOENT) return nullptr;
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  const char* full = getenv("ICONLIB_TEST_FULL_DISK");
  if (full != nullptr && EndsWith(name, full)) {
    // The name is made as on a real disk, its bytes go nowhere.
    close(fd);
    return fopen("/dev/full", "wb");
  }
  return fdopen(fd, "wb");
}

int SyncFile(FILE* stream) {
  if (fflush(stream) != 0) return -1;
  return getenv("ICONLIB_TEST_FAIL_SYNC") != nullptr ? -1 : 0;
}

int SyncCurrentDirectory(void) { return 0; }

int ReplaceFileKeepingOld(const char* fresh, const char* name, const char* kept) {
  if (getenv("ICONLIB_TEST_FAIL_REPLACE") != nullptr) return -1;
  if (unlink(kept) != 0 && errno != ENOENT) return -1;
  if (link(name, kept) != 0) return -1;
  if (rename(fresh, name) == 0) return 0;
  unlink(kept);
  return -1;
}
