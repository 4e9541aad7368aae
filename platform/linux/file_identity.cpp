// A file's identity on Linux: its device and inode number. A name holds the
// file when stat() finds a regular file with both the same there; a data
// file that is a link to the file read counts, as it did when it was read.
#include "platform/file_identity.h"

#include <cstdint>
#include <sys/stat.h>

static void FillIdentity(const struct stat* status, FileIdentity* identity) {
  uint64_t device = static_cast<uint64_t>(status->st_dev);
  uint64_t inode = static_cast<uint64_t>(status->st_ino);
  identity->words[0] = static_cast<unsigned long>(device & 0xFFFFFFFFu);
  identity->words[1] = static_cast<unsigned long>(device >> 32);
  identity->words[2] = static_cast<unsigned long>(inode & 0xFFFFFFFFu);
  identity->words[3] = static_cast<unsigned long>(inode >> 32);
}

int IdentifyFile(FILE* stream, FileIdentity* identity) {
  struct stat status;
  if (fstat(fileno(stream), &status) != 0) return -1;
  FillIdentity(&status, identity);
  return 0;
}

bool NameHoldsFile(const char* name, const FileIdentity* identity) {
  struct stat status;
  if (stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  FileIdentity found;
  FillIdentity(&status, &found);
  for (int i = 0; i < 4; ++i) {
    if (found.words[i] != identity->words[i]) return false;
  }
  return true;
}
