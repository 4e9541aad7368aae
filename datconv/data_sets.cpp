#include "datconv/data_sets.h"

#include "datconv/records.h"

namespace {

const char* const kDefaultNames[kDataFileCount] = {
    "MAIN.XX", "PROGRAMS.XX", "MAIN4.XX", "PROG4.XX", "MAINOLD.XX", "PROGOLD.XX"};

}  // namespace

const DataSet kDataSets[kDataSetCount] = {
    {"V3.xx", false, kMenuTitleV3Size, kMenuCount, kMainFile, kMainOldFile, kMainFile},
    {"V3.xx", false, kProgramEntryV3Size, kSlotCount, kProgramsFile, kProgramsOldFile,
     kProgramsFile},
    {"V4.xx", true, kMenuTitleV4Size, kMenuCount, kMainNewFile, kMainFile, kMainFile},
    {"V4.xx", true, kProgramEntryV4Size, kSlotCount, kProgramsNewFile, kProgramsFile,
     kProgramsFile},
};

const char* NameOf(DataFile file) { return kDefaultNames[file]; }

bool FitsDataSet(const DataSet* set, long length) {
  if (!set->written) return length == set->record_size * set->record_count;
  return length >= 0 && length % set->record_size == 0 &&
         length / set->record_size <= set->record_count;
}

long StreamLength(FILE* stream) {
  if (fseek(stream, 0, SEEK_END) != 0) return -1;
  long length = ftell(stream);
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
