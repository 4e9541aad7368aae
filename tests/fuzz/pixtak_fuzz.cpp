// Fuzzes the whole of pixtak: the icon file is imported on the software
// kit, with a display that shows nothing and the answers taken from the
// input, in a work directory of its own.
//
// The input: byte 0 chooses the library, bytes 1 to 8 are the keys given in
// turn to the questions (again from the first for every further one, and
// for the key after a failure), the rest is the icon file.
//   library byte, bit 3 set:      the library already holds one record
//   library byte, bits 0-2 set:   as well, after the import above, the same
//                                 import runs once more (in a child
//                                 process) on a library with one record
//                                 that cannot grow by more than
//                                 (byte >> 4) * 64 bytes, as on a full
//                                 disk, so that every append fails part
//                                 way and must be undone; the fuzzer
//                                 sees no coverage from the child, which
//                                 the first import of the input gives it
//
// Beyond what the sanitizers catch: the result is 0 or 1, and 1 comes with
// a message unless a break key (03h) ended the import; the library keeps its earlier record byte for byte and stays
// whole records; every appended record has the header words 31, 31 and
// only bytes the drawing can give (0 to 63 opaque, 192 to 255 masked); a
// yes appends exactly one record and any other key none; a completed
// import has asked once for every image; on the full disk nothing is
// appended and the first yes ends the import; no file is left open.
#include "pixtak/icon_record.h"
#include "pixtak/pixtak_entry.h"
#include "platform/console.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kIcon[] = "input.ico";
const char kLibrary[] = "iconlib.xx";

enum { kAnswerCount = 8, kControlBytes = 1 + kAnswerCount };
enum { kEarlierRecord = 0x08, kFullDisk = 0x07, kFullDiskStep = 64 };

struct Input {
  bool earlier_record;
  bool full_disk;
  long full_disk_room;  // bytes the library may still grow by
  const uint8_t* answers;
  const uint8_t* icon;
  size_t icon_size;
};

struct Outcome {
  int result;
  size_t reads;  // keys read: one per image shown, one after a failure
  long output;   // bytes of messages
  bool broke;    // a break key (Ctrl+C) was among the keys read
  std::vector<uint8_t> library;
};

int g_free_descriptor;

[[noreturn]] void Fail(const char* what, long value) { FuzzFail("pixtak fuzz", what, value); }

bool IsYes(uint8_t key) { return key == 'y' || key == 'Y'; }

std::vector<uint8_t> EarlierRecord(void) {
  std::vector<uint8_t> record(kIconRecordBytes, 0xAB);
  record[0] = record[2] = 31;
  record[1] = record[3] = 0;
  return record;
}

std::vector<uint8_t> ReadWholeFile(const char* path) {
  std::vector<uint8_t> bytes;
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return bytes;
  uint8_t chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  fclose(file);
  return bytes;
}

void WriteWholeFile(const char* path, const uint8_t* data, size_t size) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0)
    Fail("cannot write a file of", static_cast<long>(size));
}

void LayOutLibrary(bool earlier_record) {
  remove(kLibrary);
  if (earlier_record) {
    std::vector<uint8_t> record = EarlierRecord();
    WriteWholeFile(kLibrary, record.data(), record.size());
  }
}

Outcome RunImport(const Input& input) {
  // One key for every directory entry the file can hold, and one more.
  std::vector<uint8_t> keys(input.icon_size / 16 + 2);
  for (size_t k = 0; k < keys.size(); ++k) keys[k] = input.answers[k % kAnswerCount];
  ScriptedConsoleLoadBytes(keys.data(), keys.size());
  ClearCapturedOutput();
  char program[] = "pixtak";
  char path[sizeof kIcon];
  memcpy(path, kIcon, sizeof kIcon);
  char* argv[] = {program, path, nullptr};
  Outcome outcome;
  outcome.result = PixtakEntry(2, argv);
  outcome.reads = ScriptedConsoleReads();
  outcome.output = CapturedOutputLength();
  outcome.broke = ConsoleBreakRequested() != 0;
  outcome.library = ReadWholeFile(kLibrary);
  if (LowestFreeDescriptor() != g_free_descriptor) Fail("a file left open", LowestFreeDescriptor());
  return outcome;
}

// The records after the earlier ones; checks the library as a whole.
long AppendedRecords(const Outcome& outcome, bool earlier_record) {
  long length = static_cast<long>(outcome.library.size());
  if (length % kIconRecordBytes != 0) Fail("library not whole records", length);
  size_t first = 0;
  if (earlier_record) {
    std::vector<uint8_t> earlier = EarlierRecord();
    if (outcome.library.size() < earlier.size() ||
        memcmp(outcome.library.data(), earlier.data(), earlier.size()) != 0)
      Fail("earlier record changed, library length", length);
    first = earlier.size();
  }
  for (size_t at = first; at < outcome.library.size(); at += kIconRecordBytes) {
    const uint8_t* record = &outcome.library[at];
    if (record[0] != 31 || record[1] != 0 || record[2] != 31 || record[3] != 0)
      Fail("appended record's header not 31, 31, at", static_cast<long>(at));
    for (int i = 4; i < kIconRecordBytes; ++i)
      if (record[i] >= 64 && record[i] < 192) Fail("appended record byte no drawing gives", record[i]);
  }
  return static_cast<long>((outcome.library.size() - first) / kIconRecordBytes);
}

// The questions asked: every key read but the one after a failure.
size_t ImagesShown(const Outcome& outcome) {
  if (outcome.result != 0 && outcome.result != 1) Fail("result neither 0 nor 1", outcome.result);
  if (outcome.result == 0) return outcome.reads;
  // A break at a question ends the import with 1 and no message of its
  // own; the break key is no yes, so it may count as the key after it.
  if (outcome.output == 0 && !outcome.broke) Fail("failure without a message", 0);
  if (outcome.reads == 0) Fail("failure without waiting for a key", 0);
  return outcome.reads - 1;
}

void CheckImport(const Input& input, const Outcome& outcome) {
  size_t shown = ImagesShown(outcome);
  long yes = 0;
  for (size_t k = 0; k < shown; ++k) yes += IsYes(input.answers[k % kAnswerCount]);
  long appended = AppendedRecords(outcome, input.earlier_record);
  if (appended != yes) Fail("records appended other than the yes answers", appended);
  if (outcome.result == 0 && input.icon_size >= 6) {
    long count = static_cast<int16_t>(input.icon[4] | (input.icon[5] << 8));
    if (count < 0) count = 0;
    if (static_cast<long>(shown) != count) Fail("completed import asked other than every image", count);
  }
}

void CheckFullDiskImport(const Input& input, const Outcome& outcome) {
  size_t shown = ImagesShown(outcome);
  if (AppendedRecords(outcome, true) != 0) Fail("record appended to a full disk", 0);
  // The first yes fails, so it can only be the last question.
  for (size_t k = 0; k < shown; ++k) {
    bool last = k + 1 == shown;
    if (IsYes(input.answers[k % kAnswerCount]) && (!last || outcome.result != 1))
      Fail("import went on after a failed append, question", static_cast<long>(k));
  }
}

// The full disk is a file size limit, which holds for every file of the
// process: in the fuzzer's own process it would cut its logs and the file
// of a finding short, so the import runs in a child, whose reports reach
// the fuzzer through a pipe.
void RunInChildOnFullDisk(const Input& input) {
  LayOutLibrary(true);
  int report[2];
  if (pipe(report) != 0) Fail("no pipe", 0);
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child < 0) Fail("no child process", 0);
  if (child == 0) {
    // Anything the child reports goes to the parent, which passes it on.
    close(report[0]);
    dup2(report[1], 2);
    close(report[1]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGABRT, SIG_DFL);
    signal(SIGXFSZ, SIG_IGN);
    rlim_t limit = static_cast<rlim_t>(kIconRecordBytes + input.full_disk_room);
    struct rlimit size_limit = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) Fail("no file size limit", 0);
    CheckFullDiskImport(input, RunImport(input));
    _exit(0);
  }
  close(report[1]);
  std::string said;
  char chunk[512];
  ssize_t got;
  while ((got = read(report[0], chunk, sizeof chunk)) != 0) {
    if (got > 0) said.append(chunk, static_cast<size_t>(got));
  }
  close(report[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) Fail("child process lost", 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fputs(said.c_str(), stderr);
    Fail("import on a full disk failed, wait status", status);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddArtifactPrefix(argc, argv);
  CaptureStandardOutput();
  NullDisplayReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes) return 0;
  Input input;
  input.earlier_record = (data[0] & kEarlierRecord) != 0;
  input.full_disk = (data[0] & kFullDisk) == kFullDisk;
  input.full_disk_room = static_cast<long>(data[0] >> 4) * kFullDiskStep;
  input.answers = data + 1;
  input.icon = data + kControlBytes;
  input.icon_size = size - kControlBytes;

  EnterWorkDirectory();
  g_free_descriptor = LowestFreeDescriptor();
  WriteWholeFile(kIcon, input.icon, input.icon_size);
  LayOutLibrary(input.earlier_record);
  CheckImport(input, RunImport(input));
  if (input.full_disk) RunInChildOnFullDisk(input);
  LeaveWorkDirectory();
  return 0;
}
