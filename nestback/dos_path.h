// Small tests on DOS path texts shared by the search and the run. Both the
// backslash and the slash separate components; a drive is named by a letter
// of either case followed by a colon.
#ifndef NESTBACK_DOS_PATH_H
#define NESTBACK_DOS_PATH_H

#include <cstddef>

// Room for one path: 79 characters and the terminating NUL.
constexpr size_t kPathRoom = 80;

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

inline bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when the text begins with a drive letter and a colon.
inline bool NamesDrive(const char* path) {
  return IsDriveLetter(path[0]) && path[1] == ':';
}

// A or a is drive 0, B or b drive 1, and so on.
inline int DriveNumber(char letter) {
  return letter >= 'a' ? letter - 'a' : letter - 'A';
}

#endif
