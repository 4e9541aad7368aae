// Truncation on Linux: truncate(2) on the closed file by its name.
#include "platform/file_truncate.h"

#include <sys/types.h>
#include <unistd.h>

int TruncateFile(const char* path, long length) {
  if (length < 0) return -1;
  return truncate(path, static_cast<off_t>(length)) == 0 ? 0 : -1;
}
