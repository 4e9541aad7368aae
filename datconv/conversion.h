// Builds one version 4 record from one version 3 record. Every byte of the
// result follows from that record (and, for an entry, its slot index) alone.
#ifndef DATCONV_CONVERSION_H
#define DATCONV_CONVERSION_H

#include "datconv/records.h"

// Room for an entry's directory, backslash and file name joined, and a NUL.
const int kJoinedPathRoom = 35 + 1 + 12 + 1;
// The path field holds this many characters of the joined text.
const int kPathTextMax = 45;

// Joins the entry's directory and file name as the path is built, before
// the cut to kPathTextMax characters and the upper-casing, into `joined`
// (kJoinedPathRoom bytes). True when the path keeps less of it: the
// joined text is longer than the field holds.
bool JoinPath(const ProgramEntryV3* v3, char* joined);

// Fills *v4 and tells whether it is a record to write: false for an empty
// title.
bool ConvertTitle(const MenuTitleV3* v3, MenuTitleV4* v4);

// Fills *v4 for the entry in slot `slot` (0 to 399) and tells whether it is
// a record to write: false for a free slot (empty name).
bool ConvertEntry(const ProgramEntryV3* v3, int slot, ProgramEntryV4* v4);

#endif
