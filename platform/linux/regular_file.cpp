// Opening a named pipe for reading waits for a writer, and opening some
// devices waits for them; O_NONBLOCK makes the open return at once, and the
// type is then read from the open descriptor itself, so that no other file
// can take the name between the test and the open.
//
// An icon file is read by seeking back and forth between its directory and
// its images, and the C library asks the kernel at every seek. A file of
// up to kWholeFileBytes is therefore read into memory at the open, in one
// read, and the stream is served from there: the seeks and reads of an
// import then cost no system call at all. A larger file is read from its
// descriptor as it stands.
#include "platform/regular_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr off_t kWholeFileBytes = 8L * 1024 * 1024;

// The file's bytes as they were read at the open, and the stream's place.
struct HeldFile {
  char* bytes;
  off64_t length;
  off64_t place;
  HeldFile* next;  // in the list of open held files
};

// Every open held file, as the C library keeps its own streams on a list:
// the C library keeps the cookie of such a stream where a leak check does
// not look, and a file still open at exit is then memory in use, not lost.
HeldFile* g_open_files;

void ListOpen(HeldFile* file) {
  file->next = g_open_files;
  g_open_files = file;
}

void ListClosed(HeldFile* file) {
  HeldFile** link = &g_open_files;
  while (*link != nullptr && *link != file) link = &(*link)->next;
  if (*link == file) *link = file->next;
}

ssize_t ReadHeld(void* cookie, char* out, size_t count) {
  HeldFile* file = static_cast<HeldFile*>(cookie);
  if (file->place >= file->length) return 0;
  off64_t left = file->length - file->place;
  size_t taken = static_cast<off64_t>(count) < left ? count : static_cast<size_t>(left);
  memcpy(out, file->bytes + file->place, taken);
  file->place += static_cast<off64_t>(taken);
  return static_cast<ssize_t>(taken);
}

// As lseek on the file: a place past the end may be sought to (a read there
// gives nothing); one before the start may not.
int SeekHeld(void* cookie, off64_t* offset, int whence) {
  HeldFile* file = static_cast<HeldFile*>(cookie);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) {
    errno = EINVAL;
    return -1;
  }
  off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->place : file->length;
  if (*offset < -base || *offset > INT64_MAX - base) {
    errno = EINVAL;
    return -1;
  }
  file->place = base + *offset;
  *offset = file->place;
  return 0;
}

int CloseHeld(void* cookie) {
  HeldFile* file = static_cast<HeldFile*>(cookie);
  ListClosed(file);
  free(file->bytes);
  free(file);
  return 0;
}

// Of the open's flags only O_NONBLOCK is one that F_SETFL changes, so
// setting none takes it off without asking for the flags first.
int TakeOffNonBlock(int fd) { return fcntl(fd, F_SETFL, 0) == 0; }

// All of a file of length bytes from fd; the length actually read, which is
// less when the file shrank meanwhile, or -1.
off64_t ReadWhole(int fd, char* bytes, off64_t length) {
  off64_t done = 0;
  while (done < length) {
    ssize_t got = read(fd, bytes + done, static_cast<size_t>(length - done));
    if (got < 0 && errno == EINTR) continue;
    // A regular file reads at once whatever O_NONBLOCK says, except on a
    // few network file systems; there it is taken off and the read retried.
    if (got < 0 && errno == EAGAIN && TakeOffNonBlock(fd)) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

// The stream over the file's bytes held in memory; fd is closed either
// way. nullptr when the file cannot be read or memory is short.
FILE* OpenHeldFile(int fd, off_t length) {
  HeldFile* file = static_cast<HeldFile*>(malloc(sizeof(HeldFile)));
  char* bytes = static_cast<char*>(malloc(length > 0 ? static_cast<size_t>(length) : 1));
  off64_t got = file != nullptr && bytes != nullptr ? ReadWhole(fd, bytes, length) : -1;
  close(fd);
  FILE* stream = nullptr;
  if (got >= 0) {
    *file = HeldFile{bytes, got, 0, nullptr};
    cookie_io_functions_t calls = {ReadHeld, nullptr, SeekHeld, CloseHeld};
    stream = fopencookie(file, "rb", calls);
  }
  if (stream == nullptr) {
    free(bytes);
    free(file);
    return nullptr;
  }
  ListOpen(file);
  return stream;
}

}  // namespace

FILE* OpenRegularFile(const char* path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  if (info.st_size <= kWholeFileBytes) return OpenHeldFile(fd, info.st_size);
  if (!TakeOffNonBlock(fd)) {
    close(fd);
    return nullptr;
  }
  FILE* stream = fdopen(fd, "rb");
  if (stream == nullptr) close(fd);
  return stream;
}
