// A fresh file on Linux: the old name unlinked (a link goes, its target
// stays), then open with O_CREAT|O_EXCL|O_NOFOLLOW, which fails on any entry
// that has taken the name since, link or not, instead of writing through it.
#include "platform/fresh_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

FILE* CreateFreshFile(const char* name) {
  // unlink() refuses a directory, so one in the way stays and the
  // creation below fails on it.
  if (unlink(name) != 0 && errno != ENOENT) return nullptr;
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    close(fd);
    unlink(name);
  }
  return stream;
}
