// Durability on Linux: fsync of a written file before it is renamed into
// place, and of the directory after the renames, so that a power loss cannot
// leave the new names pointing at empty files.
#include "platform/file_sync.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// EINVAL: the object (a device, a file system without the notion) has
// nothing to put on a disk; that is not a failure of the caller's data.
static int SyncDescriptor(int fd) {
  if (fsync(fd) == 0) return 0;
  return errno == EINVAL ? 0 : -1;
}

int SyncFile(FILE* stream) {
  if (fflush(stream) != 0) return -1;
  return SyncDescriptor(fileno(stream));
}

int SyncCurrentDirectory(void) {
  int fd = open(".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return -1;
  int result = SyncDescriptor(fd);
  if (close(fd) != 0) result = -1;
  return result;
}
