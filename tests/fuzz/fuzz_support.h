// What the fuzz targets share: inputs held in anonymous memory files that
// the tools open by name, the tools' standard output caught the same way,
// a private work directory that is entered only while one input runs and
// removed when the process ends, and the way a target reports a finding.
//
// Nothing here depends on the directory the fuzzer was started from, so a
// target runs from anywhere and under -jobs or -fork, each process with
// files of its own.
#ifndef TESTS_FUZZ_FUZZ_SUPPORT_H
#define TESTS_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>

// A file in memory that can be opened by name.
struct MemoryFile {
  int descriptor;
  char path[48];  // "/proc/self/fd/N"
};

// Creates an empty memory file; aborts when the system has none.
MemoryFile MemoryFileCreate(const char* label);
// Makes the file hold exactly these bytes.
void MemoryFileReplace(const MemoryFile& file, const uint8_t* data, size_t size);

// Sends standard output into a memory file from now on.
void CaptureStandardOutput(void);
// Empties what was caught so far.
void ClearCapturedOutput(void);
// Bytes written to standard output since the last clear.
long CapturedOutputLength(void);

// Makes the process's work directory (created on first use) the current
// directory; LeaveWorkDirectory goes back to where the process started.
void EnterWorkDirectory(void);
void LeaveWorkDirectory(void);

// Gives the fuzzer an absolute -artifact_prefix (the starting directory)
// unless one is given, so that a finding made while the work directory is
// current is still kept where the fuzzer was started. For
// LLVMFuzzerInitialize, which may change the arguments before they are read.
void AddArtifactPrefix(int* argc, char*** argv);

// The lowest descriptor number not in use: it changes when a run leaves a
// file open.
int LowestFreeDescriptor(void);

// Reports a broken promise of the tool on standard error and aborts, which
// the fuzzer records as a crash with the input that caused it.
[[noreturn]] void FuzzFail(const char* target, const char* what, long value);

#endif
