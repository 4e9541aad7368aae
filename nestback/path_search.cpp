// The search for a file along the current directory and PATH, and the
// forming of the full path of the candidate found.
#include "nestback/path_search.h"

#include <cstring>

#include "platform/drive_directory.h"

// A full path under construction: the text and its length. It always
// begins with "X:" and a separator; every component appended to it but the
// last is followed by its separator.
struct FullPath {
  char text[kPathRoom];
  size_t length;
};

static bool AppendText(FullPath* path, const char* text, size_t length) {
  if (path->length + length > kPathRoom - 1) return false;
  memcpy(path->text + path->length, text, length);
  path->length += length;
  path->text[path->length] = '\0';
  return true;
}

// Drops the last component and its separator; false at the root, which has
// no component before it to drop.
static bool DropLastComponent(FullPath* path) {
  if (path->length <= 3) return false;
  size_t end = path->length - 1;  // the separator behind the component
  while (!IsSeparator(path->text[end - 1])) end--;
  path->length = end;
  path->text[end] = '\0';
  return true;
}

// Appends the components of text, each with the separator written after
// it, resolving "." and "..".
static bool AppendComponents(FullPath* path, const char* text) {
  const char* start = text;
  for (;;) {
    const char* end = start;
    while (*end != '\0' && !IsSeparator(*end)) end++;
    size_t length = static_cast<size_t>(end - start);
    size_t with_separator = length + (*end != '\0' ? 1 : 0);
    if (length == 1 && start[0] == '.') {
      // the current directory: nothing to add
    } else if (length == 2 && start[0] == '.' && start[1] == '.') {
      if (!DropLastComponent(path)) return false;
    } else if (!AppendText(path, start, with_separator)) {
      return false;
    }
    if (*end == '\0') return true;
    start = end + 1;
  }
}

// Makes a found candidate a full path; false when that cannot be done.
static bool MakeFullPath(const char* candidate, FullPath* path) {
  int drive;
  char letter;
  const char* rest;
  if (NamesDrive(candidate)) {
    drive = DriveNumber(candidate[0]);
    letter = candidate[0];
    rest = candidate + 2;
  } else {
    drive = CurrentDrive();
    letter = static_cast<char>('A' + drive);
    rest = candidate;
  }

  path->length = 0;
  if (IsSeparator(rest[0])) {
    char root[3] = {letter, ':', rest[0]};
    AppendText(path, root, 3);
    return AppendComponents(path, rest + 1);
  }

  char current[kPathRoom];
  if (CurrentDirectoryOf(drive, current, sizeof current) != 0) return false;
  if (!NamesDrive(current) || !IsSeparator(current[2])) return false;
  AppendText(path, current, 3);
  if (!AppendComponents(path, current + 3)) return false;
  if (!IsSeparator(path->text[path->length - 1]) &&
      !AppendText(path, "\\", 1)) {
    return false;
  }
  return AppendComponents(path, rest);
}

// Builds the candidate for a directory text of the given length; false when
// it would not fit.
static bool BuildCandidate(const char* directory, size_t length,
                           const char* name, char candidate[kPathRoom]) {
  bool needs_separator = length > 0 && !IsSeparator(directory[length - 1]);
  size_t total = length + (needs_separator ? 1 : 0) + strlen(name);
  if (total > kPathRoom - 1) return false;
  memcpy(candidate, directory, length);
  if (needs_separator) candidate[length++] = '\\';
  strcpy(candidate + length, name);
  return true;
}

// True when the candidate for this directory text exists; found then holds
// its full path, or the candidate itself when no full path can be formed.
static bool TryDirectory(const char* directory, size_t length,
                         const char* name, char found[kPathRoom]) {
  char candidate[kPathRoom];
  if (!BuildCandidate(directory, length, name, candidate)) return false;
  if (QueryAttributes(candidate) != 0) return false;
  FullPath full;
  if (MakeFullPath(candidate, &full)) {
    memcpy(found, full.text, full.length + 1);
  } else {
    strcpy(found, candidate);
  }
  return true;
}

bool FindOnPath(const char* name, char found[kPathRoom]) {
  char current[kPathRoom];
  if (CurrentDirectoryOf(CurrentDrive(), current, sizeof current) == 0) {
    if (TryDirectory(current, strlen(current), name, found)) return true;
  } else if (TryDirectory("", 0, name, found)) {
    return true;
  }

  const char* element = PathVariable();
  if (element == nullptr) return false;
  // The loop stops on the NUL that ends PATH, so an empty PATH gives no
  // element and a trailing semicolon none after it.
  while (*element != '\0') {
    const char* semicolon = strchr(element, ';');
    size_t length = semicolon != nullptr
                        ? static_cast<size_t>(semicolon - element)
                        : strlen(element);
    if (TryDirectory(element, length, name, found)) return true;
    if (semicolon == nullptr) break;
    element = semicolon + 1;
  }
  return false;
}
