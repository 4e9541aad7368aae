// The messages of a conversion run. The start line, the open failure and
// the not-version-3 lines and the success lines are the shell's own texts
// and stay byte for byte; the others follow their style: a "FOUT:" line, a
// line indented by six blanks that says what the user finds, an empty line.
#include "datconv/run_messages.h"

#include <cstdio>

#include "datconv/data_sets.h"

// The closing line that failure reports share. It brings its own newlines, hence fputs, which adds
// none.
static void PrintNotSuccessful(void) { fputs("Conversie NIET succesvol.\n\n", stdout); }

// True only while the version 3 pair lies under its live names, so a report may use it before the
// first rename or after every rename has been undone.
static void PrintUnchanged(void) {
  printf("      De bestanden %s en %s zijn niet veranderd.\n\n", NameOf(kMainFile),
         NameOf(kProgramsFile));
}

void PrintStartLine(void) {
  fputs("Converteren Menvox V3.xx bestanden naar Menvox V4.xx formaat.\n\n", stdout);
}

void PrintDirectoryBusy(void) {
  fputs("FOUT: Er is al een andere conversie bezig in deze directory!\n", stdout);
  fputs("      Wacht tot die klaar is; er is niets veranderd.\n\n", stdout);
  PrintNotSuccessful();
}

// RestoreInterruptedSwap sets `both` when two or three renames had been done; after a single one
// only the main file had moved, so only that one is named.
void PrintSwapRestored(bool both) {
  if (both)
    printf("Onderbroken conversie: %s en %s zijn teruggezet naar\n      %s en %s.\n\n",
           NameOf(kMainOldFile), NameOf(kProgramsOldFile), NameOf(kMainFile), NameOf(kProgramsFile));
  else
    printf("Onderbroken conversie: %s is teruggezet naar %s.\n\n", NameOf(kMainOldFile),
           NameOf(kMainFile));
}

// Stops after one line, without the empty line and the closing line, because the lines that say
// where the data lies must follow directly.
void PrintRestoreFailure(const char* undo_from, const char* undo_to) {
  printf("FOUT: Het bestand %s kan niet worden teruggezet naar %s!\n", undo_from,
         undo_to);
}

void PrintTwoSpellings(const char* one, const char* other) {
  printf("FOUT: Er staan zowel %s als %s in deze directory!\n", one, other);
  fputs("      Welk bestand is bedoeld? Er is niets veranderd.\n\n", stdout);
  PrintNotSuccessful();
}

void PrintOpenFailure(void) {
  printf("FOUT: De bestanden %s en %s kunnen niet worden geopend!\n", NameOf(kMainFile),
         NameOf(kProgramsFile));
  fputs("      Staan ze in dezelfde directory als dit programma?\n\n", stdout);
  PrintNotSuccessful();
}

void PrintNotVersion3(void) {
  printf("FOUT: De bestanden %s en %s zijn niet in V3.xx formaat!\n", NameOf(kMainFile),
         NameOf(kProgramsFile));
  fputs("      Mogenlijk zijn ze al geconverteerd.\n\n", stdout);
  PrintNotSuccessful();
}

// At least one flag must be true: the second branch takes a false `main_old_present` to mean that
// the programs file is the one found. The two branches differ in wording because Dutch needs
// singular and plural forms.
void PrintOldFilesPresent(bool main_old_present, bool programs_old_present) {
  if (main_old_present && programs_old_present) {
    printf("FOUT: De bestanden %s en %s bestaan al!\n", NameOf(kMainOldFile),
           NameOf(kProgramsOldFile));
    fputs("      Zijn ze van een eerdere conversie? Er is niets veranderd.\n\n",
          stdout);
  } else {
    printf("FOUT: Het bestand %s bestaat al!\n",
           main_old_present ? NameOf(kMainOldFile) : NameOf(kProgramsOldFile));
    fputs("      Is het van een eerdere conversie? Er is niets veranderd.\n\n",
          stdout);
  }
  PrintNotSuccessful();
}

// The first line names the file the step failed on, which may be a new one; PrintUnchanged then
// names the live pair whatever `name` is. The read, write and close reports below are built the
// same way.
void PrintCreateFailure(const char* name) {
  printf("FOUT: Het bestand %s kan niet worden aangemaakt!\n", name);
  PrintUnchanged();
  PrintNotSuccessful();
}

void PrintReadFailure(const char* name) {
  printf("FOUT: Het bestand %s kan niet worden gelezen!\n", name);
  PrintUnchanged();
  PrintNotSuccessful();
}

void PrintWriteFailure(const char* name) {
  printf("FOUT: Het bestand %s kan niet worden geschreven!\n", name);
  PrintUnchanged();
  PrintNotSuccessful();
}

void PrintCloseFailure(const char* name) {
  printf("FOUT: Het bestand %s kan niet worden gesloten!\n", name);
  PrintUnchanged();
  PrintNotSuccessful();
}

// PrintUnchanged may be used although renames can have taken place, because the caller has put
// them all back by now.
void PrintRenameFailure(const char* from, const char* to) {
  printf("FOUT: Het bestand %s kan niet worden hernoemd naar %s!\n", from, to);
  PrintUnchanged();
  PrintNotSuccessful();
}

// Unlike PrintRenameFailure this cannot say that the files are unchanged. It leaves the report
// open after the second error line, for the place lines and PrintPlacesEnd to complete.
void PrintRenameUndoFailure(const char* from, const char* to,
                            const char* undo_from, const char* undo_to) {
  printf("FOUT: Het bestand %s kan niet worden hernoemd naar %s!\n", from, to);
  PrintRestoreFailure(undo_from, undo_to);
}

// The six blanks set the text under the first word after "FOUT: ", which is six characters long.
void PrintDataPlace(const char* version, const char* data_name,
                    const char* place) {
  printf("      %s %s staat nu in %s.\n", version, data_name, place);
}

// Needed once after the last PrintDataPlace: the place lines end in a single newline, and without
// this call the report would lack its empty line and its closing line.
void PrintPlacesEnd(void) {
  putchar('\n');
  PrintNotSuccessful();
}

void PrintSuccess(void) {
  // The tab lines the two rows up: the text before it is 18 characters long with "MAIN.XX" and 22
  // with "PROGRAMS.XX", so both go on at column 24.
  printf("Oude V3.xx %s\thernoemd naar: %s.\n", NameOf(kMainFile), NameOf(kMainOldFile));
  printf("Oude V3.xx %s\thernoemd naar: %s.\n", NameOf(kProgramsFile), NameOf(kProgramsOldFile));
  printf("Nieuwe V4.xx bestanden: %s en %s.\n\n", NameOf(kMainFile), NameOf(kProgramsFile));
  fputs("Conversie succesvol.\n\n", stdout);
}

void PrintPathCut(FILE* out, bool done, const char* name, int slot, const char* before,
                  const char* after) {
  // Formatted in memory: the DOS runtime prints formatted text only to
  // standard output. A name is 30 characters, a path at most 48, so that
  // every line fits 79 columns.
  char line[160];
  // The longest case just fits: slot 399 with "wordt" and a name of 30 characters gives 79
  // columns.
  sprintf(line, "LET OP: Het pad van plaats %d %s ingekort: \"%s\"\n", slot,
          done ? "is" : "wordt", name);
  fputs(line, out);
  // The fuller of the two uses of the buffer: two paths of 48 characters, two lead-ins of 12 and
  // three newlines make 123 characters, plus the NUL.
  sprintf(line, "      voor: %s\n      na:   %s\n\n", before, after);
  fputs(line, out);
}

void PrintDryRunStart(void) {
  fputs("Proefconversie: er wordt niets veranderd.\n\n", stdout);
}

// The dry run's counterpart of PrintSwapRestored, with the same meaning of `both`, but told as
// something still to come.
void PrintSwapWouldBeRestored(bool both) {
  if (both)
    printf("Onderbroken conversie: %s en %s worden eerst teruggezet naar\n"
           "      %s en %s.\n\n",
           NameOf(kMainOldFile), NameOf(kProgramsOldFile), NameOf(kMainFile),
           NameOf(kProgramsFile));
  else
    printf("Onderbroken conversie: %s wordt eerst teruggezet naar %s.\n\n",
           NameOf(kMainOldFile), NameOf(kMainFile));
}

// The steps are told in the order of the swap: new files written, the live pair renamed to the old
// names, then the new pair renamed to the live names.
void PrintDryRunOutcome(long titles, long entries) {
  fputs("Een conversie zou slagen:\n", stdout);
  printf("      %ld menutitels naar %s en %ld programma's naar %s schrijven,\n", titles,
         NameOf(kMainNewFile), entries, NameOf(kProgramsNewFile));
  printf("      %s en %s hernoemen naar %s en %s,\n", NameOf(kMainFile),
         NameOf(kProgramsFile), NameOf(kMainOldFile), NameOf(kProgramsOldFile));
  printf("      en %s en %s naar %s en %s.\n\n", NameOf(kMainNewFile),
         NameOf(kProgramsNewFile), NameOf(kMainFile), NameOf(kProgramsFile));
  fputs("Er is niets veranderd.\n\n", stdout);
}
