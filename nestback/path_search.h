// FindOnPath: finds a file by name the way nestback finds its own
// executable. The candidates, in order:
//   1. the current directory of the current drive as the system reports it
//      in full, or the bare name when it cannot report one;
//   2. each element of PATH from left to right; an empty element (a leading
//      semicolon, or two in a row) is the bare name again, a trailing
//      semicolon adds nothing, an unset or empty PATH gives no elements.
// A candidate is the directory text, a backslash unless the text is empty
// or already ends in a separator, and the name. One that would exceed 79
// characters is skipped. The first candidate whose attribute query succeeds
// is found and made a full path: "X:", a separator and the components, with
// "." dropped, ".." dropped together with the component before it, and
// every separator kept as written. When that cannot be done (the drive does
// not report a current directory, a ".." climbs above the root, or the
// result would not fit) the candidate is given as it was built.
#ifndef NESTBACK_PATH_SEARCH_H
#define NESTBACK_PATH_SEARCH_H

#include "nestback/dos_path.h"

// True and the path in found when a candidate exists; false when none does,
// found then undefined.
bool FindOnPath(const char* name, char found[kPathRoom]);

#endif
