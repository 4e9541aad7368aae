/*
 * Keeps the table of the four data sets and the spelling in use for the six file names, and
 * measures files by seeking to their end. The names start in upper case and a successful lookup
 * rewrites them, so it has to run before files are opened or renamed through NameOf. The table
 * holds indexes rather than text, so it stays valid whatever spelling is found.
 */
#include "datconv/data_sets.h"

#include <cstring>

#include "datconv/records.h"
#include "platform/name_case.h"

namespace {

char g_names[kDataFileCount][kDataFileNameRoom] = {
    "MAIN.XX", "PROGRAMS.XX", "MAIN4.XX", "PROG4.XX", "MAINOLD.XX", "PROGOLD.XX"};

// The groups whose spelling sets the case of the names not found, in the
// order they are asked.
const DataFile kCaseGroups[3][2] = {{kMainFile, kProgramsFile},
                                    {kMainOldFile, kProgramsOldFile},
                                    {kMainNewFile, kProgramsNewFile}};

bool HasUpperCase(const char* name) {
  for (; *name != '\0'; ++name) {
    if (*name >= 'A' && *name <= 'Z') return true;
  }
  return false;
}

void ToLowerCase(char* name) {
  for (; *name != '\0'; ++name) {
    if (*name >= 'A' && *name <= 'Z') *name = static_cast<char>(*name - 'A' + 'a');
  }
}

}  // namespace

const DataSet kDataSets[kDataSetCount] = {
    {"V3.xx", false, kMenuTitleV3Size, kMenuCount, kMainFile, kMainOldFile, kMainFile},
    {"V3.xx", false, kProgramEntryV3Size, kSlotCount, kProgramsFile, kProgramsOldFile,
     kProgramsFile},
    {"V4.xx", true, kMenuTitleV4Size, kMenuCount, kMainNewFile, kMainFile, kMainFile},
    {"V4.xx", true, kProgramEntryV4Size, kSlotCount, kProgramsNewFile, kProgramsFile,
     kProgramsFile},
};

const char* NameOf(DataFile file) { return g_names[file]; }

bool FindDataFileNames(char* one, char* other) {
  char found[kDataFileCount][kDataFileNameRoom];
  bool present[kDataFileCount];
  for (int i = 0; i < kDataFileCount; ++i) {
    NameSpelling spelling = ResolveNameAnyCase(g_names[i], found[i], kDataFileNameRoom,
                                               other, kDataFileNameRoom);
    // Results gather in local arrays and reach g_names only after all six lookups pass, so this
    // return leaves the names as they were.
    if (spelling == NameSpelling::kTwoSpellings) {
      strcpy(one, found[i]);
      return false;
    }
    if (spelling == NameSpelling::kTooLong) strcpy(found[i], g_names[i]);
    present[i] = LengthOfFile(found[i]) >= 0;
  }

  bool lower = false;
  bool decided = false;
  for (int group = 0; group < 3 && !decided; ++group) {
    for (int member = 0; member < 2; ++member) {
      DataFile file = kCaseGroups[group][member];
      if (!present[file]) continue;
      // Both members of a group count: main.xx beside PROGRAMS.XX gives true, then false, so
      // absent names stay in upper case. Once a group has decided, later ones are not asked.
      lower = decided ? lower && !HasUpperCase(found[file]) : !HasUpperCase(found[file]);
      decided = true;
    }
  }
  for (int i = 0; i < kDataFileCount; ++i) {
    strcpy(g_names[i], found[i]);
    if (!present[i] && lower) ToLowerCase(g_names[i]);
  }
  return true;
}

bool FitsDataSet(const DataSet* set, long length) {
  // The entries must be exactly 68000 bytes, 400 slots of 170. A written set may be shorter, even
  // empty, since empty titles and free slots are skipped.
  if (!set->written) return length == set->record_size * set->record_count;
  return length >= 0 && length % set->record_size == 0 &&
         length / set->record_size <= set->record_count;
}

long StreamLength(FILE* stream) {
  if (fseek(stream, 0, SEEK_END) != 0) return -1;
  long length = ftell(stream);
  // Callers read records from here next, so a failed rewind counts as a failed measurement.
  if (fseek(stream, 0, SEEK_SET) != 0) return -1;
  return length;
}

long LengthOfFile(const char* name) {
  FILE* file = fopen(name, "rb");
  if (file == 0) return -1;
  long length = StreamLength(file);
  fclose(file);
  return length;
}
