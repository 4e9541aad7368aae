// Fuzzes iconlib's reading commands on an arbitrary library: the input's
// first byte picks a record number, the rest is "iconlib.xx". list, check,
// export of a contact sheet (BMP) and of the picked record (PNG) run on it
// through the program's entry.
//
// list must succeed with one line per whole record and a last line; check
// must succeed exactly when the length is whole records and every header
// is 31, 31, with one line otherwise; the sheet must be written exactly when
// there is a record, as a BMP of the grid's size; the picked record must be
// written exactly when it is in range; no command may change the library
// or leave a file open.
#include "iconlib/iconlib_entry.h"
#include "pixtak/icon_record.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/null_display.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kLibrary[] = "iconlib.xx";

int g_free_descriptor;

[[noreturn]] void Fail(const char* what, long value) { FuzzFail("iconlib fuzz", what, value); }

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

bool Exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

// Runs one command line; its output is left in *output.
int Run(std::vector<std::string> args, std::string* output) {
  ClearCapturedOutput();
  args.insert(args.begin(), "iconlib");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int result = IconlibEntry(static_cast<int>(args.size()), argv.data());
  fflush(stdout);
  // The capture is a memory file opened for writing only: read it anew.
  std::string path = "/proc/self/fd/" + std::to_string(fileno(stdout));
  std::vector<uint8_t> bytes = ReadWholeFile(path.c_str());
  output->assign(bytes.begin(), bytes.end());
  if (LowestFreeDescriptor() != g_free_descriptor) Fail("a file left open", LowestFreeDescriptor());
  return result;
}

long Lines(const std::string& text) {
  long lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') Fail("output not ending in a line end", 0);
  return lines;
}

long Le32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<long>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                           (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AddArtifactPrefix(argc, argv);
  CaptureStandardOutput();
  NullDisplayReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t* library = data + 1;
  size_t length = size - 1;
  long records = static_cast<long>(length / kIconRecordBytes);
  bool whole = length % kIconRecordBytes == 0;
  bool headers_right = true;
  for (long r = 0; r < records; r++) {
    const uint8_t* record = library + r * kIconRecordBytes;
    headers_right = headers_right && record[0] == 31 && record[1] == 0 && record[2] == 31 &&
                    record[3] == 0;
  }
  long picked = data[0] % (records + 2);  // 0 and records + 1 are out of range

  EnterWorkDirectory();
  remove("sheet.bmp");
  remove("one.png");
  FILE* file = fopen(kLibrary, "wb");
  if (file == nullptr || fwrite(library, 1, length, file) != length || fclose(file) != 0)
    Fail("cannot write the library of", static_cast<long>(length));
  g_free_descriptor = LowestFreeDescriptor();

  std::string output;
  if (Run({"list"}, &output) != 0) Fail("list failed on a library of", static_cast<long>(length));
  if (Lines(output) != records + 1) Fail("list lines for records", records);

  int checked = Run({"check"}, &output);
  if (checked != (whole && headers_right ? 0 : 1)) Fail("check's exit code", checked);
  if (Lines(output) != checked) Fail("check's lines", Lines(output));

  int exported = Run({"export", "sheet.bmp"}, &output);
  if (exported != (records > 0 ? 0 : 1) || Exists("sheet.bmp") != (exported == 0))
    Fail("sheet export's exit code", exported);
  if (exported == 0) {
    std::vector<uint8_t> bmp = ReadWholeFile("sheet.bmp");
    long columns = records < 16 ? records : 16;
    long width = columns * 40, height = (records + columns - 1) / columns * 54;
    if (bmp.size() < 54 || Le32(bmp, 18) != width || Le32(bmp, 22) != height ||
        static_cast<long>(bmp.size()) != 1078 + (width + 3) / 4 * 4 * height)
      Fail("sheet of the wrong size, bytes", static_cast<long>(bmp.size()));
  }

  bool in_range = picked >= 1 && picked <= records;
  int one = Run({"export", "one.png", std::to_string(picked)}, &output);
  if (one != (in_range ? 0 : 1) || Exists("one.png") != in_range)
    Fail("record export's exit code", one);

  if (ReadWholeFile(kLibrary) != std::vector<uint8_t>(library, library + length))
    Fail("library changed, length", static_cast<long>(length));
  LeaveWorkDirectory();
  return 0;
}
