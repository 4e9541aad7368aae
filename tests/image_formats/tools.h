// The outside programs that write and read the icons of these tests:
// ImageMagick's convert and icoutils' icotool. Each test runs them in a
// temporary directory of its own.
#ifndef TESTS_IMAGE_FORMATS_TOOLS_H
#define TESTS_IMAGE_FORMATS_TOOLS_H

#include <cstdint>
#include <string>
#include <vector>

// True when the program can be started from PATH.
bool HaveTool(const char* name);

// Runs a shell command; true when it exits with 0. Its output is dropped.
bool RunTool(const std::string& command);

// Runs a shell command and gives its standard output; empty on failure.
std::vector<uint8_t> RunForOutput(const std::string& command);

std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh directory, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The image convert decodes from file (for an icon, "icon.ico[N]"), as
// 8-bit RGBA rows, top row first: the high byte of each 16-bit sample, as
// a decoder that strips 16-bit samples to 8 bits sees it. Empty on failure.
std::vector<uint8_t> DecodeWithConvert(const std::string& file, int width, int height);

#endif
