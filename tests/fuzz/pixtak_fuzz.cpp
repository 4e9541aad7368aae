// Fuzzes the whole of pixtak: every input is written out as an icon file and
// imported on the software kit, with a display that shows nothing and every
// question answered 'y', in a directory of its own. Beyond what the
// sanitizers catch, the library must stay a whole number of records, and a
// completed import must have appended one record for every image.
#include "importer/icon_record.h"
#include "importer/pixtak_entry.h"
#include "tests/support/null_display.h"
#include "tests/support/scripted_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kIcon[] = "input.ico";
const char kLibrary[] = "iconlib.xx";

long FileLength(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

[[noreturn]] void Fail(const char* what, long value) {
  fprintf(stderr, "pixtak fuzz: %s (%ld)\n", what, value);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/pixtak-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr || chdir(name.data()) != 0) Fail("no work directory", 0);
  // The import's messages are not what the fuzzer reports.
  if (freopen("/dev/null", "wb", stdout) == nullptr) Fail("no /dev/null", 0);
  NullDisplayReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* icon = fopen(kIcon, "wb");
  if (icon == nullptr || fwrite(data, 1, size, icon) != size || fclose(icon) != 0)
    Fail("cannot write the input", static_cast<long>(size));
  remove(kLibrary);

  // One answer for every directory entry the file can hold, and the key
  // after a failure.
  std::vector<unsigned char> keys(size / 16 + 2, 'y');
  ScriptedConsoleLoadBytes(keys.data(), keys.size());
  char program[] = "pixtak";
  char path[sizeof kIcon];
  std::copy(kIcon, kIcon + sizeof kIcon, path);
  char* argv[] = {program, path, nullptr};
  int result = PixtakEntry(2, argv);

  long length = FileLength(kLibrary);
  if (result != 0 && result != 1) Fail("result neither 0 nor 1", result);
  if (length % kIconRecordBytes != 0) Fail("library not whole records", length);
  if (result == 0 && size >= 6) {
    long count = static_cast<int16_t>(data[4] | (data[5] << 8));
    if (count < 0) count = 0;
    if (length != count * kIconRecordBytes) Fail("records appended != images", length);
  }
  return 0;
}
