// The four data sets of a conversion and the six names they lie under.
//
// Data set i is moved by rename i of the swap (file_swap.h): the version 3
// titles and entries the run reads, then the version 4 titles and entries
// it writes. Every step that needs to know which file is which version,
// its record size, or whether the run reads or writes it, asks this table.
#ifndef DATCONV_DATA_SETS_H
#define DATCONV_DATA_SETS_H

#include <cstdio>

// The names the data sets lie under, all bare names in the current
// directory.
enum DataFile {
  kMainFile,         // menu titles
  kProgramsFile,     // program entries
  kMainNewFile,      // version 4 titles while written
  kProgramsNewFile,  // version 4 entries while written
  kMainOldFile,      // version 3 titles afterwards
  kProgramsOldFile,  // version 3 entries afterwards
  kDataFileCount
};

// The name a data file goes by in this run: its name in upper case until
// FindDataFileNames has looked them up.
const char* NameOf(DataFile file);

// Room for a data file's name and its NUL.
const int kDataFileNameRoom = 16;

// Looks the six names up in the current directory without regard to case
// (where the platform's names have case): a file there keeps its spelling,
// and the others take the case of the shell's files found, the pair first,
// then the old files, then the new ones: lower case when those found are
// all in lower case, else upper. Returns false, with the two spellings in
// `one` and `other`, when a name is there in two spellings; the names are
// then unchanged.
bool FindDataFileNames(char* one, char* other);

struct DataSet {
  const char* version;  // "V3.xx" or "V4.xx", as the reports name it
  bool written;         // made by the run; otherwise read
  long record_size;
  long record_count;    // read: exactly this many; written: at most
  DataFile before;      // where it lies before its rename
  DataFile after;       // and after it
  DataFile named_for;   // the live name whose data it is
};

// The data sets by their place in kDataSets, which is also the order of
// their renames.
enum DataSetIndex {
  kTitlesV3Set,
  kEntriesV3Set,
  kTitlesV4Set,
  kEntriesV4Set,
  kDataSetCount
};
extern const DataSet kDataSets[kDataSetCount];

// Whether a file of this length can hold the data set: the exact length
// for a set the run reads, whole records up to the count for one it writes.
bool FitsDataSet(const DataSet* set, long length);

// The length of an open file as the system reports it, the position back
// at the start afterwards; -1 when it cannot be measured.
long StreamLength(FILE* stream);
// The length of the file under the name, or -1 when none opens there.
long LengthOfFile(const char* name);

#endif
