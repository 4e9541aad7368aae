// Opening a named pipe for reading waits for a writer, and opening some
// devices waits for them; O_NONBLOCK makes the open return at once, and the
// type is then read from the open descriptor itself, so that no other file
// can take the name between the test and the open.
//
// An icon file is read by seeking back and forth between its directory and
// its images, and the C library asks the kernel at every seek. A file of
// up to kWholeFileBytes is therefore held in memory and the stream served
// from there: its bytes are read as the stream first reaches them, in
// pieces of at least kPieceBytes, so the seeks and reads of an import cost
// almost no system call, and bytes the import never reaches (whatever
// follows the images it takes) are never read. A larger file is read from
// its descriptor as it stands.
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
constexpr off64_t kPieceBytes = 64 * 1024;
// An import's first reads are the directory and, for small icons, the
// whole image; a file's tail beyond them is left unread.
constexpr off64_t kFirstPieceBytes = 4 * 1024;

// The file's bytes, of which the first `loaded` are read, its length as
// the open found it (less once a read finds it shorter), and the stream's
// place.
struct HeldFile {
  int fd;
  char* bytes;
  off64_t length;
  off64_t loaded;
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

// Of the open's flags only O_NONBLOCK is one that F_SETFL changes, so
// setting none takes it off without asking for the flags first.
int TakeOffNonBlock(int fd) { return fcntl(fd, F_SETFL, 0) == 0; }

// Reads the file on until at least its first end bytes are held, or all of
// it, in one piece of at least piece bytes. False on a read error; a file
// that ends early is held as far as it goes and its length cut there.
bool LoadUpTo(HeldFile* file, off64_t end, off64_t piece = kPieceBytes) {
  if (end > file->length) end = file->length;
  if (end <= file->loaded) return true;
  off64_t want = end - file->loaded < piece ? file->loaded + piece : end;
  if (want > file->length) want = file->length;
  while (file->loaded < end) {
    ssize_t got = pread(file->fd, file->bytes + file->loaded,
                        static_cast<size_t>(want - file->loaded), file->loaded);
    if (got < 0 && errno == EINTR) continue;
    // A regular file reads at once whatever O_NONBLOCK says, except on a
    // few network file systems; there it is taken off and the read retried.
    if (got < 0 && errno == EAGAIN && TakeOffNonBlock(file->fd)) continue;
    if (got < 0) return false;
    if (got == 0) {
      file->length = file->loaded;
      break;
    }
    file->loaded += got;
  }
  return true;
}

ssize_t ReadHeld(void* cookie, char* out, size_t count) {
  HeldFile* file = static_cast<HeldFile*>(cookie);
  if (file->place >= file->length) return 0;
  off64_t end = static_cast<off64_t>(count) < file->length - file->place
                    ? file->place + static_cast<off64_t>(count)
                    : file->length;
  // What is held already is given first, a short read the C library
  // simply asks on after: its buffer's refill alone then never reads on.
  if (file->place < file->loaded && end > file->loaded) end = file->loaded;
  if (!LoadUpTo(file, end)) {
    errno = EIO;
    return -1;
  }
  // The load may have found the file shorter than the open did.
  if (end > file->length) end = file->length;
  if (file->place >= end) return 0;
  off64_t left = end - file->place;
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
  close(file->fd);
  free(file->bytes);
  free(file);
  return 0;
}

// The stream over the file's bytes held in memory, which keeps fd until it
// is closed; nullptr, with fd closed, when the first piece cannot be read
// or memory is short.
FILE* OpenHeldFile(int fd, off_t length) {
  HeldFile* file = static_cast<HeldFile*>(malloc(sizeof(HeldFile)));
  char* bytes = static_cast<char*>(malloc(length > 0 ? static_cast<size_t>(length) : 1));
  FILE* stream = nullptr;
  if (file != nullptr && bytes != nullptr) {
    *file = HeldFile{fd, bytes, length, 0, 0, nullptr};
    // The first piece is read at the open, as a read error there is the
    // open's failure.
    cookie_io_functions_t calls = {ReadHeld, nullptr, SeekHeld, CloseHeld};
    if (LoadUpTo(file, kFirstPieceBytes, kFirstPieceBytes)) stream = fopencookie(file, "rb", calls);
  }
  if (stream == nullptr) {
    close(fd);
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
