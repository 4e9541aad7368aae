// Appending under flock(2): every program that appends through these calls
// takes the same exclusive lock, held from the open to the close.
//
// Opening a named pipe for writing waits for a reader, and some devices
// wait as well; O_NONBLOCK makes the open return at once, and the type is
// then read from the open descriptor itself, so that no other file can take
// the name between the test and the open.
#include "platform/locked_append.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static int LockExclusive(int fd) {
  int locked;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  return locked;
}

static bool IsRegularFile(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Read and write, so that the check reads the record back; a file that
// grants writing alone is still appended to, and checked by its length.
static int OpenForAppend(const char* path, int flags) {
  const int common = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags;
  int fd = open(path, O_RDWR | common, 0666);
  if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | common, 0666);
  return fd;
}

// A writer that replaces the whole file (iconlib's remove) puts a new file
// under the name while holding the lock of the old one; whoever waited for
// that lock then holds a file that no longer has the name, and opens the
// name again (a bounded number of times, so that a name that never stops
// changing fails instead of hanging).
// The descriptor's own device and inode are those its open found: they
// never change while it is open.
static bool NameStillHolds(const char* path, const struct stat* by_handle) {
  struct stat by_name;
  if (stat(path, &by_name) != 0) return false;
  return by_name.st_dev == by_handle->st_dev && by_name.st_ino == by_handle->st_ino;
}

int AppendOpen(const char* path, long* length) {
  for (int attempt = 0; attempt < 100; attempt++) {
    int fd = OpenForAppend(path, O_CREAT);
    if (fd < 0) return -1;
    // Of the open's flags only O_NONBLOCK is one that F_SETFL changes, so
    // setting none takes it off: a regular file never needed it.
    struct stat by_handle;
    if (fstat(fd, &by_handle) != 0 || !S_ISREG(by_handle.st_mode) ||
        fcntl(fd, F_SETFL, 0) != 0 || LockExclusive(fd) != 0) {
      close(fd);
      return -1;
    }
    if (!NameStillHolds(path, &by_handle)) {
      close(fd);
      continue;
    }
    off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0) {
      close(fd);
      return -1;
    }
    *length = static_cast<long>(end);
    return fd;
  }
  return -1;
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

// EINVAL: a file system without the notion has nothing to put on a disk;
// that is no failure of the data.
int AppendSync(int handle) { return fsync(handle) == 0 || errno == EINVAL ? 0 : -1; }

// The descriptor stays the one the lock is held on; the length is the
// file's as the kernel has it after the sync, the bytes read from there.
int AppendCheck(int* handle, const char*, long length, const void* data, size_t count) {
  struct stat info;
  if (fstat(*handle, &info) != 0 || length < 0) return -1;
  if (info.st_size != static_cast<off_t>(length) + static_cast<off_t>(count)) return -1;
  const unsigned char* expected = static_cast<const unsigned char*>(data);
  // A record (1028 bytes) is read back in one call.
  unsigned char chunk[2048];
  size_t done = 0;
  while (done < count) {
    size_t want = count - done < sizeof chunk ? count - done : sizeof chunk;
    ssize_t got = pread(*handle, chunk, want, static_cast<off_t>(length) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // Opened for writing alone: the length is all there is to check.
    if (got < 0 && errno == EBADF && done == 0) return 0;
    if (got <= 0 || memcmp(chunk, expected + done, static_cast<size_t>(got)) != 0) return -1;
    done += static_cast<size_t>(got);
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

// A file that is there is opened for writing, as the append will, but
// without O_CREAT, and closed again untouched. For one that is not, the
// directory must let this user add a name; faccessat also tells a
// read-only file system (EROFS).
int AppendProbe(const char* path) {
  int fd = OpenForAppend(path, 0);
  if (fd >= 0) {
    bool regular = IsRegularFile(fd);
    close(fd);
    return regular ? 0 : -1;
  }
  if (errno != ENOENT) return -1;
  char directory[PATH_MAX];
  const char* slash = strrchr(path, '/');
  if (slash == nullptr) {
    strcpy(directory, ".");
  } else {
    size_t used = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (used >= sizeof directory) return -1;
    memcpy(directory, path, used);
    directory[used] = '\0';
  }
  return faccessat(AT_FDCWD, directory, W_OK | X_OK, AT_EACCESS) == 0 ? 0 : -1;
}
