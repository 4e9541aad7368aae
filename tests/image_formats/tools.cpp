#include "tests/image_formats/tools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

bool HaveTool(const char* name) {
  return RunTool(std::string("command -v ") + name);
}

bool RunTool(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<uint8_t> RunForOutput(const std::string& command) {
  std::vector<uint8_t> out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  uint8_t buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + got);
  if (pclose(pipe) != 0) out.clear();
  return out;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/image-formats-XXXXXX";
  char* made = mkdtemp(&pattern[0]);
  if (made != nullptr) path_ = made;
}

ScratchDir::~ScratchDir() {
  if (!path_.empty()) RunTool("rm -rf '" + path_ + "'");
}

std::vector<uint8_t> DecodeWithConvert(const std::string& file, int width, int height) {
  std::vector<uint8_t> wide = RunForOutput("convert '" + file + "' -endian MSB -depth 16 rgba:-");
  size_t pixels = static_cast<size_t>(width) * height;
  if (wide.size() != pixels * 8) return {};
  std::vector<uint8_t> rgba(pixels * 4);
  // rgba:- at depth 16 gives big-endian samples: the first byte is the high one.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = wide[2 * i];
  return rgba;
}
