#include "tests/iconlib/library_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pixtak/fixed_palette.h"

namespace fs = std::filesystem;

std::string TestRecord(int n) {
  std::string record = {'\x1f', '\0', '\x1f', '\0'};
  for (int i = 0; i < 1024; i++) {
    int value = (n * 37 + i * (n % 5 + 1)) % 64;
    // A band of background whose width follows n, so that the counts
    // differ between records.
    if (i % 32 < n % 7) value = 255;
    record += static_cast<char>(value);
  }
  return record;
}

std::string TestLibrary(int count) {
  std::string library;
  for (int n = 1; n <= count; n++) library += TestRecord(n);
  return library;
}

Rgb ShownColour(int index) {
  uint8_t table[768];
  BuildFixedPalette(table);
  auto scale = [](int stored) { return ((stored & 63) * 255 + 31) / 63; };
  return {scale(table[3 * index]), scale(table[3 * index + 1]), scale(table[3 * index + 2])};
}

void LibraryDirectory::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "iconlib_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void LibraryDirectory::TearDown() { fs::remove_all(dir_); }

void LibraryDirectory::Write(const std::string& name, const std::string& bytes) {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << bytes;
}

std::string LibraryDirectory::Read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool LibraryDirectory::Exists(const std::string& name) const { return fs::exists(dir_ / name); }

std::map<std::string, std::string> LibraryDirectory::Files() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_))
    files[entry.path().filename().string()] = Read(entry.path().filename().string());
  return files;
}

RunResult LibraryDirectory::Run(const std::vector<std::string>& args,
                                const std::vector<std::string>& env,
                                const char* binary) const {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {-1, ""};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    if (chdir(dir_.c_str()) != 0) _exit(127);
    for (const auto& setting : env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv = {const_cast<char*>(binary)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  std::string out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipe_ends[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
