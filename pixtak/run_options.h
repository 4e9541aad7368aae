// pixtak's options, where the platform can run without showing the screen
// (platform/unseen_screen.h):
//
//   pixtak [--list | --yes] [--entries LIST] [--best] [--library FILE]
//          [--] FILE...
//
// With any of them every FILE is taken in order and "-" is standard input.
// Without them the command line is the one-file "PIXTAK <FILE>" of old.
#ifndef PIXTAK_RUN_OPTIONS_H
#define PIXTAK_RUN_OPTIONS_H

#include <cstdint>

enum RunKind {
  kRunPlain,   // no option: the first file imported in the window, as ever
  kRunWindow,  // options, but still the window and its questions
  kRunList,    // --list: the questions' lines as text, nothing appended
  kRunYes,     // --yes: every image taken as if Y were pressed
};

// Entry numbers go as far as an icon directory's count can; a list holds
// up to kMaxEntryRanges numbers and ranges.
enum { kMaxEntryNumber = 32767, kMaxEntryRanges = 32 };

struct RunOptions {
  RunKind kind;
  int best;             // --best
  int some_entries;     // --entries was given
  int entry_ranges;     // of the list, each first..last (1-based)
  int16_t entries[kMaxEntryRanges][2];
  const char* library;  // --library, or 0
  // The files, in order.
  int file_count;
  char** files;
};

enum OptionsResult { kOptionsRead, kOptionsRefused };

// Reads argv[1..argc-1] into options. Where the platform offers no options,
// every command line is kRunPlain, as ever. The files are moved to the
// front of argv, after argv[0], in their order, and options->files points
// at the first. A refusal (an unknown option, a missing or bad value, a
// list of more than kMaxEntryRanges parts, --list with --yes, options
// without a file) has written one line saying why and the usage on
// standard error.
OptionsResult ReadRunOptions(int argc, char** argv, RunOptions* options);

// The path to open for a file of the command line: name itself, but for a
// "-" with options, a copy of standard input (platform/standard_input.h).
// The path stays valid until the next call.
const char* FileToRead(const char* name, RunKind kind);

// Nonzero when entry index (0-based) of a file was chosen by --entries, or
// when --entries was not given.
int EntryChosen(const RunOptions* options, int16_t index);

#endif
