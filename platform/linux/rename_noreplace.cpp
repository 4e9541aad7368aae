// Rename that never replaces an existing file, as the DOS rename behaves.
//
// renameat2 with RENAME_NOREPLACE does the test and the rename in one step.
// Some file systems refuse the flag (EINVAL) and old kernels lack the call
// (ENOSYS); there link() gives the same guarantee, since it fails with
// EEXIST when the new name is taken, and unlink() then drops the old name.
// A FAT disk through FUSE refuses both (EINVAL, then EPERM): there the new
// name is checked and a plain rename follows. datconv holds the directory
// lock for its whole run, so no cooperating run can take the name between
// the two; see README for what remains where even the lock is refused.
#include "platform/rename_noreplace.h"
#include "platform/linux/rename_by_link.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

static int RenameAtNoReplace(const char* from, const char* to) {
#if defined(MENVOX_HAVE_RENAMEAT2)
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#elif defined(SYS_renameat2)
  return static_cast<int>(
      syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

int RenameByLink(const char* from, const char* to) {
  if (link(from, to) != 0) return -1;
  if (unlink(from) != 0) {
    int saved = errno;
    // Take the new name back so that the failure changes nothing.
    unlink(to);
    errno = saved;
    return -1;
  }
  return 0;
}

int RenameIfFree(const char* from, const char* to) {
  struct stat status;
  if (lstat(to, &status) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (errno != ENOENT) return -1;
  return rename(from, to);
}

// The errors of a file system that has no hard links at all.
static bool LinksRefused(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

int RenameNoReplace(const char* from, const char* to) {
  if (RenameAtNoReplace(from, to) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (RenameByLink(from, to) == 0) return 0;
  if (!LinksRefused(errno)) return -1;
  return RenameIfFree(from, to);
}
