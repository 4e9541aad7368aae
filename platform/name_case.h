// The shell's files are named in upper case under DOS, but on Linux they
// arrive in either case: a copy off a FAT disk brings "ICONLIB.XX", a user
// types "main.xx". The tools look a name up without regard to case, keep
// the spelling found on disk, and refuse to choose between two spellings.
#ifndef PLATFORM_NAME_CASE_H
#define PLATFORM_NAME_CASE_H

#include <cstddef>

enum class NameSpelling {
  kFound,         // resolved holds the name to use
  kTwoSpellings,  // resolved and other hold two names that differ in case
  kTooLong,       // the resolved name does not fit its buffer
};

// Looks up the last part of path among the entries of its directory (the
// current one when path names none). resolved receives the path with the
// spelling on disk when exactly one entry matches without regard to case,
// and the path as given when none does (or when the directory cannot be
// read), so that a file to be made keeps the caller's name. When the exact
// spelling and another are both there, or two others, the result is
// kTwoSpellings: resolved holds the first (the exact one where it is
// there), other the second. Under DOS names have no case, and resolved is
// always the path as given.
NameSpelling ResolveNameAnyCase(const char* path, char* resolved, size_t resolved_size,
                                char* other, size_t other_size);

#endif
