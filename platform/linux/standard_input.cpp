// tmpfile() gives a regular file that is already unlinked, so nothing is
// left behind however the run ends; /proc/self/fd names it for the reader,
// which opens the file by name like any other.
#include "platform/standard_input.h"

#include <cstdio>

int StandardInputAsFile(char* path, size_t path_size) {
  FILE* copy = tmpfile();
  if (copy == nullptr) return 0;
  char buffer[8192];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (fwrite(buffer, 1, count, copy) != count) {
      fclose(copy);
      return 0;
    }
  }
  int length = snprintf(path, path_size, "/proc/self/fd/%d", fileno(copy));
  if (ferror(stdin) || fflush(copy) != 0 || length < 0 ||
      static_cast<size_t>(length) >= path_size) {
    fclose(copy);
    return 0;
  }
  // The stream stays open to the end of the run: it is the file's only name.
  return 1;
}
