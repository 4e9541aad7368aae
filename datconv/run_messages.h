// What datconv tells the user, in Dutch, on standard output; the paths a
// conversion cut go to standard error, so that standard output stays the
// shell's own. Every failure report ends with the line "Conversie NIET
// succesvol." and an empty line.
#ifndef DATCONV_RUN_MESSAGES_H
#define DATCONV_RUN_MESSAGES_H

#include <cstdio>

void PrintStartLine(void);

// Another conversion holds the directory.
void PrintDirectoryBusy(void);
// An interrupted swap was undone: "MAINOLD.XX" is back under "MAIN.XX",
// and with `both` "PROGOLD.XX" under "PROGRAMS.XX" too. The run goes on.
void PrintSwapRestored(bool both);
// Undoing an interrupted swap failed at the rename of `undo_from` back to
// `undo_to`; where each data set lies follows (PrintDataPlace).
void PrintRestoreFailure(const char* undo_from, const char* undo_to);

// One of the data files is there in two spellings, `one` and `other`.
void PrintTwoSpellings(const char* one, const char* other);

// "MAIN.XX" or "PROGRAMS.XX" cannot be opened.
void PrintOpenFailure(void);
// The pair does not have the version 3 lengths.
void PrintNotVersion3(void);
// "MAINOLD.XX" and/or "PROGOLD.XX" are left from an earlier conversion.
void PrintOldFilesPresent(bool main_old_present, bool programs_old_present);

// A step on one file failed before any rename; the version 3 files are
// unchanged and the new files are gone.
void PrintCreateFailure(const char* name);
void PrintReadFailure(const char* name);
void PrintWriteFailure(const char* name);
void PrintCloseFailure(const char* name);

// Rename `from` to `to` failed and every rename before it was undone.
void PrintRenameFailure(const char* from, const char* to);
// Rename `from` to `to` failed, and then undoing an earlier rename (from
// `undo_from` back to `undo_to`) failed too. The lines that say where each
// data set now lies follow, one PrintDataPlace each, then PrintPlacesEnd.
void PrintRenameUndoFailure(const char* from, const char* to,
                            const char* undo_from, const char* undo_to);
// `version` is "V3.xx" or "V4.xx"; `data_name` the name the data belongs
// under, `place` the file that holds it now.
void PrintDataPlace(const char* version, const char* data_name,
                    const char* place);
void PrintPlacesEnd(void);

void PrintSuccess(void);

// An entry whose path is cut to the field's 45 characters: its name, slot
// (0 to 399), the joined path and the path kept; on `out`, said as done
// (`done`) or as what a conversion would do.
void PrintPathCut(FILE* out, bool done, const char* name, int slot, const char* before,
                  const char* after);

// The dry run: its first line, after the start line; that a conversion
// would first put back an interrupted swap (both old files with `both`);
// and, when a conversion would succeed, what it would write and rename.
void PrintDryRunStart(void);
void PrintSwapWouldBeRestored(bool both);
void PrintDryRunOutcome(long titles, long entries);

#endif
