// The old file is linked under the kept name, so that it never leaves its
// own name; a file system without hard links gets the two renames of DOS.
#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

int ReplaceFileKeepingOld(const char* fresh, const char* name, const char* kept) {
  if (unlink(kept) != 0 && errno != ENOENT) return -1;
  if (link(name, kept) == 0) {
    if (rename(fresh, name) == 0) return 0;
    unlink(kept);
    return -1;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV) return -1;
  if (rename(name, kept) != 0) return -1;
  if (rename(fresh, name) == 0) return 0;
  rename(kept, name);
  return -1;
}
