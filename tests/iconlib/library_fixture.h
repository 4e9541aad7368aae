// Libraries written for the tests, runs of the tool in a directory of
// their own, and the files it leaves there.
#ifndef TESTS_ICONLIB_LIBRARY_FIXTURE_H
#define TESTS_ICONLIB_LIBRARY_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Record n (from 1) of a test library: header 31, 31 and pixels that
// differ from record to record, with some background (255) in each.
std::string TestRecord(int n);
std::string TestLibrary(int count);

// The colour the screen shows for a palette index, eight bits a component.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
};
Rgb ShownColour(int index);

struct RunResult {
  int code;
  std::string out;
};

class LibraryDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Write(const std::string& name, const std::string& bytes);
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every file in the directory with its bytes.
  std::map<std::string, std::string> Files() const;

  // Runs binary with args in the directory; env holds NAME=VALUE pairs.
  RunResult Run(const std::vector<std::string>& args,
                const std::vector<std::string>& env = {},
                const char* binary = ICONLIB_BINARY) const;

  std::filesystem::path dir_;
};

#endif
