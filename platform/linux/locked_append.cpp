// Appending under flock(2): every program that appends through these calls
// takes the same exclusive lock, held from the open to the close.
#include "platform/locked_append.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

static int LockExclusive(int fd) {
  int locked;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  return locked;
}

int AppendOpen(const char* path, long* length) {
  int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  off_t end = -1;
  if (LockExclusive(fd) == 0) end = lseek(fd, 0, SEEK_END);
  if (end < 0) {
    close(fd);
    return -1;
  }
  *length = static_cast<long>(end);
  return fd;
}

// The descriptor's offset is the file's end from the open on: the open
// seeks there, a write moves it along, and a cut back puts it back.
int AppendWrite(int handle, const void* data, size_t count) {
  const unsigned char* at = static_cast<const unsigned char*>(data);
  while (count > 0) {
    ssize_t written = write(handle, at, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return -1;
    at += written;
    count -= static_cast<size_t>(written);
  }
  return 0;
}

int AppendCutBack(int handle, long length) {
  if (length < 0) return -1;
  // Left where the write ended, the offset would make the next write
  // leave a hole before it.
  if (ftruncate(handle, static_cast<off_t>(length)) != 0) return -1;
  return lseek(handle, static_cast<off_t>(length), SEEK_SET) < 0 ? -1 : 0;
}

int AppendClose(int handle) { return close(handle) == 0 ? 0 : -1; }
