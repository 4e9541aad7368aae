// DOS file names have no case: the name as given is the name on disk.
#include "platform/name_case.h"

#include <cstring>

NameSpelling ResolveNameAnyCase(const char* path, char* resolved, size_t resolved_size,
                                char* other, size_t other_size) {
  if (other_size > 0) other[0] = '\0';
  size_t length = strlen(path);
  if (length >= resolved_size) return NameSpelling::kTooLong;
  memcpy(resolved, path, length + 1);
  return NameSpelling::kFound;
}
