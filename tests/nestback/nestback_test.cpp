// nestback's search and run, case by case, against the model of DOS. Each
// case sets up where NESTBACK.EXE lies, the current location and PATH, and
// gives what the search finds (and tries, in order) and where the run
// leaves the calling batch file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nestback/help_text.h"
#include "nestback/home_switch.h"
#include "nestback/path_search.h"
#include "tests/nestback/dos_model.h"

namespace {

// A directory on drive D whose full text is exactly length characters.
std::string Deep(size_t length) {
  std::string text = "D:";
  while (text.size() < length) text += "\\ABCDEFGH";
  text.resize(length);
  if (text.back() == '\\') text.back() = 'X';
  return text;
}

const std::string kDeep60 = Deep(60);
const std::string kDeep66 = Deep(66);  // with the name: 79 characters
const std::string kDeep67 = Deep(67);  // with the name: 80 characters
const std::string kDeep70 = Deep(70);
const std::string kName = "\\NESTBACK.EXE";

struct Case {
  const char* name;
  std::string start;               // current drive and its directory
  std::vector<std::string> homes;  // directories holding NESTBACK.EXE
  std::optional<std::string> path;
  std::string found;   // empty: nothing found
  int exit_code;
  std::string after;   // current drive and directory after the run
  std::string change;  // what the run changes to; empty: no change made
  std::vector<std::string> tried;  // candidates in order; empty: not checked
  void (*extra)();
  std::vector<int> selections = {};  // drives selected in order; empty: not checked
};

const Case kCases[] = {
    {"CurrentDirectoryBeforePath", "D:\\WORK", {"D:\\WORK", "D:\\MENU"}, "D:\\MENU",
     "D:\\WORK\\NESTBACK.EXE", 0, "D:\\WORK", "D:\\WORK", {"D:\\WORK\\NESTBACK.EXE"}, nullptr},
    {"FirstPathElementWins", "C:\\", {"D:\\MENU", "E:\\TOOLS"}, "C:\\DOS;E:\\TOOLS;D:\\MENU",
     "E:\\TOOLS\\NESTBACK.EXE", 0, "E:\\TOOLS", "E:\\TOOLS",
     {"C:\\NESTBACK.EXE", "C:\\DOS\\NESTBACK.EXE", "E:\\TOOLS\\NESTBACK.EXE"}, nullptr},
    {"ElementEndingInSeparator", "C:\\", {"D:\\MENU"}, "D:\\MENU\\", "D:\\MENU\\NESTBACK.EXE", 0,
     "D:\\MENU", "D:\\MENU", {"C:\\NESTBACK.EXE", "D:\\MENU\\NESTBACK.EXE"}, nullptr},
    {"SlashKeptAsWritten", "C:\\", {"D:\\MENU"}, "D:/MENU", "D:/MENU\\NESTBACK.EXE", 0,
     "D:\\MENU", "D:/MENU", {}, nullptr},
    {"RelativeToCurrentDirectory", "D:\\WORK", {"D:\\WORK\\MENU"}, "MENU",
     "D:\\WORK\\MENU\\NESTBACK.EXE", 0, "D:\\WORK\\MENU", "D:\\WORK\\MENU",
     {"D:\\WORK\\NESTBACK.EXE", "MENU\\NESTBACK.EXE"}, nullptr},
    {"RelativeToNamedDrive", "C:\\", {"D:\\WORK\\MENU"}, "d:menu",
     "D:\\WORK\\menu\\NESTBACK.EXE", 0, "D:\\WORK\\MENU", "D:\\WORK\\menu", {},
     [] { dos_model::SetDirectoryOfDrive("D:\\WORK"); }},
    {"AbsoluteOnCurrentDrive", "D:\\WORK", {"D:\\MENU"}, "\\menu", "D:\\menu\\NESTBACK.EXE", 0,
     "D:\\MENU", "D:\\menu", {}, nullptr},
    {"LowerCaseDrive", "C:\\", {"D:\\MENU"}, "d:\\menu", "d:\\menu\\NESTBACK.EXE", 0, "D:\\MENU",
     "d:\\menu", {}, nullptr},
    {"DriveOnlyElement", "C:\\", {"E:\\"}, "E:", "E:\\NESTBACK.EXE", 0, "E:\\", "E:\\",
     {"C:\\NESTBACK.EXE", "E:\\NESTBACK.EXE"}, [] { dos_model::SetDirectoryOfDrive("E:\\TOOLS"); }},
    {"LowerCaseDriveOnlyElement", "C:\\", {"E:\\"}, "e:", "e:\\NESTBACK.EXE", 0, "E:\\", "e:\\",
     {}, nullptr},
    {"RootDirectory", "C:\\DOS", {"D:\\"}, "D:\\", "D:\\NESTBACK.EXE", 0, "D:\\", "D:\\", {},
     [] { dos_model::SetDirectoryOfDrive("D:\\WORK"); }},
    {"DotDotRelative", "D:\\WORK", {"D:\\MENU"}, "..\\MENU", "D:\\MENU\\NESTBACK.EXE", 0,
     "D:\\MENU", "D:\\MENU", {}, nullptr},
    {"DotsAndMixedSeparators", "C:\\", {"D:\\MENU"}, "D:/GAMES/./../MENU/",
     "D:/MENU/NESTBACK.EXE", 0, "D:\\MENU", "D:/MENU", {}, nullptr},
    {"UnsetPath", "D:\\WORK", {"D:\\MENU"}, std::nullopt, "", 1, "D:\\WORK", "",
     {"D:\\WORK\\NESTBACK.EXE"}, nullptr},
    {"EmptyPath", "D:\\WORK", {"D:\\MENU"}, "", "", 1, "D:\\WORK", "",
     {"D:\\WORK\\NESTBACK.EXE"}, nullptr},
    {"TrailingSemicolonAddsNothing", "C:\\", {}, "C:\\DOS;D:\\MENU;", "", 1, "C:\\", "",
     {"C:\\NESTBACK.EXE", "C:\\DOS\\NESTBACK.EXE", "D:\\MENU\\NESTBACK.EXE"}, nullptr},
    {"EmptyElementsAreTheBareName", "C:\\", {}, ";C:\\DOS;;D:\\MENU", "", 1, "C:\\", "",
     {"C:\\NESTBACK.EXE", "NESTBACK.EXE", "C:\\DOS\\NESTBACK.EXE", "NESTBACK.EXE",
      "D:\\MENU\\NESTBACK.EXE"},
     nullptr},
    {"LoneSemicolon", "C:\\", {}, ";", "", 1, "C:\\", "", {"C:\\NESTBACK.EXE", "NESTBACK.EXE"},
     nullptr},
    {"LongestCandidateTried", "C:\\", {kDeep66}, kDeep66, kDeep66 + kName, 0, kDeep66, kDeep66,
     {"C:\\NESTBACK.EXE", kDeep66 + kName}, nullptr},
    {"OverlongCandidateSkipped", "C:\\", {kDeep67, "D:\\MENU"}, kDeep67 + ";D:\\MENU",
     "D:\\MENU\\NESTBACK.EXE", 0, "D:\\MENU", "D:\\MENU",
     {"C:\\NESTBACK.EXE", "D:\\MENU\\NESTBACK.EXE"}, nullptr},
    {"OverlongCurrentDirectorySkipped", kDeep70, {kDeep70, "D:\\MENU"}, "D:\\MENU",
     "D:\\MENU\\NESTBACK.EXE", 0, "D:\\MENU", "D:\\MENU", {"D:\\MENU\\NESTBACK.EXE"}, nullptr},
    // The full path cannot be formed: the candidate is given as built, and
    // the run changes to it when it names a drive, else changes nothing.
    {"UnreportableCurrentDirectory", "D:\\MENU", {"D:\\MENU"}, "C:\\DOS", "NESTBACK.EXE", 0,
     "D:\\MENU", "", {"NESTBACK.EXE"}, [] { dos_model::SetUnreportable('D'); }},
    {"UnreportableDriveOfElement", "C:\\", {"E:\\TOOLS"}, "E:TOOLS", "E:TOOLS\\NESTBACK.EXE", 0,
     "E:\\TOOLS", "E:TOOLS", {}, [] { dos_model::SetUnreportable('E'); }},
    {"AboveRootWithDrive", "C:\\", {"D:\\MENU"}, "D:\\..\\MENU", "D:\\..\\MENU\\NESTBACK.EXE", 0,
     "D:\\MENU", "D:\\..\\MENU", {}, nullptr},
    {"AboveRootRelative", "D:\\", {"D:\\MENU"}, "..\\MENU", "..\\MENU\\NESTBACK.EXE", 0, "D:\\",
     "", {}, nullptr},
    {"FullPathTooLong", kDeep60, {kDeep60 + "\\SUBDIR12"}, "SUBDIR12", "SUBDIR12\\NESTBACK.EXE",
     0, kDeep60, "", {kDeep60 + kName, "SUBDIR12\\NESTBACK.EXE"}, nullptr},
    // A switch that fails ends with 1; after a failed change of directory
    // the drive of the caller is current again.
    {"FailedChangePutsDriveBack", "C:\\", {"D:\\MENU"}, "D:\\MENU", "D:\\MENU\\NESTBACK.EXE", 1,
     "C:\\", "D:\\MENU", {}, [] { dos_model::FailChangeDirectory(); }, {3, 2}},
    {"FailedDriveSelection", "C:\\DOS", {"D:\\MENU"}, "D:\\MENU", "D:\\MENU\\NESTBACK.EXE", 1,
     "C:\\DOS", "", {}, [] { dos_model::FailSelectDrive('D'); }, {3}},
};

class NestbackCase : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    dos_model::Reset();
    for (const char* dir : {"C:\\DOS", "D:\\WORK\\MENU", "D:\\MENU", "D:\\GAMES", "E:\\TOOLS"}) {
      dos_model::AddDirectory(dir);
    }
    for (const std::string& home : c.homes) {
      dos_model::AddFile(home + (home.back() == '\\' ? "" : "\\") + "NESTBACK.EXE");
    }
    dos_model::SetCurrent(c.start);
    if (c.path) dos_model::SetPath(c.path->c_str());
    if (c.extra != nullptr) c.extra();
  }
};

TEST_P(NestbackCase, SearchFindsFirstExistingCandidate) {
  const Case& c = GetParam();
  char found[kPathRoom];
  bool ok = FindOnPath("NESTBACK.EXE", found);
  EXPECT_EQ(ok, !c.found.empty());
  if (ok) {
    EXPECT_EQ(std::string(found), c.found);
  }
  if (!c.tried.empty()) {
    EXPECT_EQ(dos_model::Queries(), c.tried);
  }
}

TEST_P(NestbackCase, RunLeavesCallerInHomeDirectory) {
  const Case& c = GetParam();
  std::vector<std::string> before;
  for (char letter : dos_model::Drives()) before.push_back(dos_model::DirectoryOfDrive(letter));

  ::testing::internal::CaptureStdout();
  int exit_code = RunNestback();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  EXPECT_EQ(exit_code, c.exit_code);
  EXPECT_EQ(dos_model::Location(), c.after);
  std::vector<std::string> changes;
  if (!c.change.empty()) changes.push_back(c.change);
  EXPECT_EQ(dos_model::DirectoryChanges(), changes);
  if (!c.selections.empty()) {
    EXPECT_EQ(dos_model::DriveSelections(), c.selections);
  } else if (c.change.empty()) {
    EXPECT_TRUE(dos_model::DriveSelections().empty());
  }
  // Only the drive changed to may have a new current directory.
  std::string drives = dos_model::Drives();
  for (size_t i = 0; i < drives.size(); i++) {
    if (drives[i] == c.after[0]) continue;
    EXPECT_EQ(dos_model::DirectoryOfDrive(drives[i]), before[i]) << "drive " << drives[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NestbackCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The help request itself is the platform's (here Linux's "--help" and
// "--version"); nestback answers it without touching drive or directory.
TEST(NestbackHelp, OnlyALoneRequestIsAnswered) {
  struct {
    std::vector<const char*> arguments;
    const char* output;  // nullptr: not answered, nothing written
  } cases[] = {
      {{"--help"}, "Menvox Nestback for Menvox V4.00\nTo make the directory"},
      {{"--version"}, "Menvox Nestback for Menvox V4.00\n"},
      {{}, nullptr},
      {{"--help", "x"}, nullptr},
      {{"/?"}, nullptr},
  };
  for (const auto& c : cases) {
    dos_model::Reset();
    std::vector<char*> argv = {const_cast<char*>("NESTBACK")};
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    ::testing::internal::CaptureStdout();
    int answered = AnswerHelpRequest(static_cast<int>(argv.size()), argv.data());
    std::string output = ::testing::internal::GetCapturedStdout();
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(answered, c.output != nullptr);
    if (c.output == nullptr) {
      EXPECT_EQ(output, "");
    } else {
      EXPECT_EQ(output.rfind(c.output, 0), 0u) << output;
    }
    EXPECT_TRUE(dos_model::DirectoryChanges().empty());
    EXPECT_TRUE(dos_model::DriveSelections().empty());
  }
}

}  // namespace
