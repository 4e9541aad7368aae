// Builds one version 4 record from one version 3 record. Every byte of the
// result follows from that record (and, for an entry, its slot index) alone.
#ifndef DATCONV_CONVERSION_H
#define DATCONV_CONVERSION_H

#include "datconv/records.h"

// Fills *v4 and tells whether it is a record to write: false for an empty
// title.
bool ConvertTitle(const MenuTitleV3* v3, MenuTitleV4* v4);

// Fills *v4 for the entry in slot `slot` (0 to 399) and tells whether it is
// a record to write: false for a free slot (empty name).
bool ConvertEntry(const ProgramEntryV3* v3, int slot, ProgramEntryV4* v4);

#endif
