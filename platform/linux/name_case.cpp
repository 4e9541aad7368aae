// The entries of the directory are read once; only ASCII letters fold, as
// the shell's names are ASCII and a FAT disk's short names fold the same.
#include "platform/name_case.h"

#include <cstring>
#include <dirent.h>

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
  while (*a != '\0' && FoldAscii(*a) == FoldAscii(*b)) {
    ++a;
    ++b;
  }
  return *a == '\0' && *b == '\0';
}

void CopyName(const char* name, char* out, size_t size) {
  size_t length = strnlen(name, size - 1);
  memcpy(out, name, length);
  out[length] = '\0';
}

// dir_length bytes of path (the directory and its slash) and then name.
bool Join(const char* path, size_t dir_length, const char* name, char* out, size_t size) {
  size_t name_length = strlen(name);
  if (dir_length + name_length >= size) return false;
  memcpy(out, path, dir_length);
  memcpy(out + dir_length, name, name_length + 1);
  return true;
}

}  // namespace

NameSpelling ResolveNameAnyCase(const char* path, char* resolved, size_t resolved_size,
                                char* other, size_t other_size) {
  if (other_size > 0) other[0] = '\0';
  const char* slash = strrchr(path, '/');
  size_t dir_length = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
  const char* base = path + dir_length;
  if (!Join(path, dir_length, base, resolved, resolved_size)) return NameSpelling::kTooLong;
  if (*base == '\0') return NameSpelling::kFound;

  char directory[4096];
  if (dir_length >= sizeof directory) return NameSpelling::kFound;
  if (dir_length == 0) {
    strcpy(directory, ".");
  } else {
    memcpy(directory, path, dir_length);
    directory[dir_length] = '\0';
  }
  DIR* entries = opendir(directory);
  if (entries == nullptr) return NameSpelling::kFound;

  // The exact spelling is counted first wherever readdir lists it, so that
  // a refusal names it first.
  bool exact = false;
  char first[256] = "";
  char second[256] = "";
  int others = 0;
  while (struct dirent* entry = readdir(entries)) {
    if (!SameIgnoringCase(entry->d_name, base)) continue;
    if (strcmp(entry->d_name, base) == 0) {
      exact = true;
    } else if (others++ == 0) {
      CopyName(entry->d_name, first, sizeof first);
    } else if (others == 2) {
      CopyName(entry->d_name, second, sizeof second);
    }
  }
  closedir(entries);

  if (others == 0) return NameSpelling::kFound;
  if (!exact && others == 1) {
    return Join(path, dir_length, first, resolved, resolved_size) ? NameSpelling::kFound
                                                                  : NameSpelling::kTooLong;
  }
  const char* one = exact ? base : first;
  const char* two = exact ? first : second;
  if (!Join(path, dir_length, one, resolved, resolved_size) ||
      !Join(path, dir_length, two, other, other_size)) {
    return NameSpelling::kTooLong;
  }
  return NameSpelling::kTwoSpellings;
}
