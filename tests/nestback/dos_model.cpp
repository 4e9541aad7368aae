#include "tests/nestback/dos_model.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/drive_directory.h"

namespace dos_model {
namespace {

struct Drive {
  bool present = false;
  bool unreportable = false;
  bool unselectable = false;
  std::vector<std::string> directory;  // components, upper case
};

struct Model {
  Drive drives[26];
  int current = 2;
  bool path_set = false;
  std::string path;
  bool fail_change = false;
  std::set<std::string> directories;  // "X:\A\B", upper case, roots too
  std::set<std::string> files;
  std::vector<std::string> queries;
  std::vector<std::string> changes;
  std::vector<int> selections;
};

Model& M() {
  static Model model;
  return model;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Join(int drive, const std::vector<std::string>& parts) {
  std::string text(1, static_cast<char>('A' + drive));
  text += ":\\";
  for (size_t i = 0; i < parts.size(); i++) {
    if (i > 0) text += '\\';
    text += parts[i];
  }
  return text;
}

// Resolves a path as DOS does: an optional drive, absolute or relative to
// that drive's current directory. A ".." at a root stays at the root, as
// some DOS versions allow. Empty components and absent drives fail.
bool Resolve(const std::string& path, int* drive, std::vector<std::string>* parts) {
  size_t at = 0;
  *drive = M().current;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    *drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
    at = 2;
  }
  if (!M().drives[*drive].present) return false;
  if (at < path.size() && IsSep(path[at])) {
    parts->clear();
    at++;
  } else {
    *parts = M().drives[*drive].directory;
  }
  if (at == path.size()) return true;
  for (;;) {
    size_t end = at;
    while (end < path.size() && !IsSep(path[end])) end++;
    std::string part = Upper(path.substr(at, end - at));
    if (part.empty()) return false;
    if (part == "..") {
      if (!parts->empty()) parts->pop_back();
    } else if (part != ".") {
      parts->push_back(part);
    }
    if (end == path.size()) return true;
    at = end + 1;
  }
}

void AddDrive(int drive) {
  if (M().drives[drive].present) return;
  M().drives[drive].present = true;
  M().directories.insert(Join(drive, {}));
}

// Splits a full path given by a test, creating its drive.
std::vector<std::string> PartsOf(const std::string& full, int* drive) {
  *drive = std::toupper(static_cast<unsigned char>(full.at(0))) - 'A';
  AddDrive(*drive);
  std::vector<std::string> parts;
  int ignored;
  if (!Resolve(full.substr(0, 2) + "\\" + full.substr(std::min<size_t>(3, full.size())), &ignored, &parts)) {
    throw std::runtime_error("bad model path " + full);
  }
  return parts;
}

}  // namespace

void Reset() { M() = Model(); }

void AddDirectory(const std::string& path) {
  int drive;
  std::vector<std::string> parts = PartsOf(path, &drive);
  std::vector<std::string> prefix;
  for (const std::string& part : parts) {
    prefix.push_back(part);
    M().directories.insert(Join(drive, prefix));
  }
}

void AddFile(const std::string& path) {
  int drive;
  std::vector<std::string> parts = PartsOf(path, &drive);
  std::vector<std::string> parent(parts.begin(), parts.end() - 1);
  AddDirectory(Join(drive, parent));
  M().files.insert(Join(drive, parts));
}

void SetDirectoryOfDrive(const std::string& path) {
  int drive;
  std::vector<std::string> parts = PartsOf(path, &drive);
  AddDirectory(path);
  M().drives[drive].directory = parts;
}

void SetCurrent(const std::string& path) {
  SetDirectoryOfDrive(path);
  M().current = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
}

void SetPath(const char* value) {
  M().path_set = value != nullptr;
  M().path = value != nullptr ? value : "";
}

void SetUnreportable(char letter) {
  int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  AddDrive(drive);
  M().drives[drive].unreportable = true;
}

void FailChangeDirectory() { M().fail_change = true; }

void FailSelectDrive(char letter) {
  int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  AddDrive(drive);
  M().drives[drive].unselectable = true;
}

std::string DirectoryOfDrive(char letter) {
  int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return Join(drive, M().drives[drive].directory);
}

std::string Location() { return DirectoryOfDrive(static_cast<char>('A' + M().current)); }

std::string Drives() {
  std::string letters;
  for (int d = 0; d < 26; d++) {
    if (M().drives[d].present) letters += static_cast<char>('A' + d);
  }
  return letters;
}

const std::vector<std::string>& Queries() { return M().queries; }
const std::vector<std::string>& DirectoryChanges() { return M().changes; }
const std::vector<int>& DriveSelections() { return M().selections; }

}  // namespace dos_model

using dos_model::M;

int CurrentDrive(void) { return M().current; }

int CurrentDirectoryOf(int drive, char* out, size_t size) {
  if (drive < 0 || drive >= 26) return -1;
  const auto& d = M().drives[drive];
  if (!d.present || d.unreportable) return -1;
  std::string text = dos_model::Join(drive, d.directory);
  if (text.size() + 1 > size) return -1;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int QueryAttributes(const char* path) {
  M().queries.push_back(path);
  int drive;
  std::vector<std::string> parts;
  if (!dos_model::Resolve(path, &drive, &parts)) return -1;
  std::string full = dos_model::Join(drive, parts);
  return M().files.count(full) || M().directories.count(full) ? 0 : -1;
}

int SelectDrive(int drive) {
  M().selections.push_back(drive);
  if (drive < 0 || drive >= 26) return -1;
  const auto& d = M().drives[drive];
  if (!d.present || d.unselectable) return -1;
  M().current = drive;
  return 0;
}

int ChangeDirectory(const char* path) {
  M().changes.push_back(path);
  int drive;
  std::vector<std::string> parts;
  if (M().fail_change || !dos_model::Resolve(path, &drive, &parts)) return -1;
  if (!M().directories.count(dos_model::Join(drive, parts))) return -1;
  M().drives[drive].directory = parts;
  return 0;
}

const char* PathVariable(void) { return M().path_set ? M().path.c_str() : nullptr; }
