// The directory lock on Linux: flock() on the directory itself, taken
// without waiting. The descriptor stays open on purpose: the lock lasts
// until the process ends, however it ends, and is then released by the
// system, so a killed run never leaves the directory locked.
#include "platform/directory_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DirectoryLock LockCurrentDirectory(void) {
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return kDirectoryLockAbsent;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return kDirectoryLocked;
  int failure = errno;
  close(fd);
  return failure == EWOULDBLOCK ? kDirectoryBusy : kDirectoryLockAbsent;
}
