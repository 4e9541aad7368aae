#include "tests/fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string g_work_directory;
int g_start_directory = -1;

// Removes the work directory and the files the tools left in it. Runs at
// the normal end of a fuzzing process; a process that ends on a finding
// leaves its directory for the finding to be looked at.
void RemoveWorkDirectory(void) {
  if (g_work_directory.empty()) return;
  if (g_start_directory >= 0) (void)fchdir(g_start_directory);
  DIR* dir = opendir(g_work_directory.c_str());
  if (dir != nullptr) {
    while (dirent* entry = readdir(dir)) {
      if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
      std::string path = g_work_directory + "/" + entry->d_name;
      if (unlink(path.c_str()) != 0) rmdir(path.c_str());
    }
    closedir(dir);
  }
  rmdir(g_work_directory.c_str());
  g_work_directory.clear();
}

void MakeWorkDirectory(void) {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/menvox-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) FuzzFail("fuzz", "no work directory", 0);
  g_work_directory = name.data();
  g_start_directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_start_directory < 0) FuzzFail("fuzz", "the starting directory cannot be held", 0);
  atexit(RemoveWorkDirectory);
}

}  // namespace

MemoryFile MemoryFileCreate(const char* label) {
  MemoryFile file;
  file.descriptor = memfd_create(label, MFD_CLOEXEC);
  if (file.descriptor < 0) FuzzFail("fuzz", "no memory file", 0);
  snprintf(file.path, sizeof file.path, "/proc/self/fd/%d", file.descriptor);
  return file;
}

void MemoryFileReplace(const MemoryFile& file, const uint8_t* data, size_t size) {
  if (ftruncate(file.descriptor, 0) != 0) FuzzFail("fuzz", "memory file not emptied", 0);
  size_t done = 0;
  while (done < size) {
    ssize_t wrote = pwrite(file.descriptor, data + done, size - done, static_cast<off_t>(done));
    if (wrote <= 0) FuzzFail("fuzz", "memory file not written", static_cast<long>(done));
    done += static_cast<size_t>(wrote);
  }
}

void CaptureStandardOutput(void) {
  MemoryFile output = MemoryFileCreate("stdout");
  if (freopen(output.path, "w", stdout) == nullptr) FuzzFail("fuzz", "no output capture", 0);
  close(output.descriptor);
}

void ClearCapturedOutput(void) {
  fflush(stdout);
  if (ftruncate(fileno(stdout), 0) != 0) FuzzFail("fuzz", "output not cleared", 0);
  rewind(stdout);
}

long CapturedOutputLength(void) {
  fflush(stdout);
  struct stat st;
  if (fstat(fileno(stdout), &st) != 0) FuzzFail("fuzz", "output not measured", 0);
  return static_cast<long>(st.st_size);
}

void EnterWorkDirectory(void) {
  if (g_work_directory.empty()) MakeWorkDirectory();
  if (chdir(g_work_directory.c_str()) != 0) FuzzFail("fuzz", "work directory not entered", 0);
}

void LeaveWorkDirectory(void) {
  if (fchdir(g_start_directory) != 0) FuzzFail("fuzz", "starting directory not entered", 0);
}

void AddArtifactPrefix(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return;
    if (strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0) return;
  }
  char* here = getcwd(nullptr, 0);
  if (here == nullptr) return;
  static std::string prefix = std::string("-artifact_prefix=") + here + "/";
  free(here);
  static std::vector<char*> arguments;
  arguments.assign(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + 1, &prefix[0]);
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
}

int LowestFreeDescriptor(void) {
  int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0) FuzzFail("fuzz", "no descriptor free", 0);
  close(probe);
  return probe;
}

void FuzzFail(const char* target, const char* what, long value) {
  fprintf(stderr, "%s: %s (%ld)\n", target, what, value);
  fflush(stderr);
  abort();
}
