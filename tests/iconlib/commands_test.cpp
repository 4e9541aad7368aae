// list, check and repair on libraries of several sizes and kinds of
// damage, the command line's usage, and what every command does without a
// library.
#include <set>
#include <sstream>

#include "tests/iconlib/library_fixture.h"

namespace {

using Commands = LibraryDirectory;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The list line of a record, from its bytes.
std::string ExpectedLine(int number, const std::string& record) {
  std::set<unsigned char> colours;
  int background = 0;
  for (size_t i = 4; i < record.size(); i++) {
    unsigned char pixel = record[i];
    if (pixel == 255)
      background++;
    else
      colours.insert(pixel);
  }
  int word0 = static_cast<int16_t>((unsigned char)record[0] | ((unsigned char)record[1] << 8));
  int word1 = static_cast<int16_t>((unsigned char)record[2] | ((unsigned char)record[3] << 8));
  std::string header = word0 == 31 && word1 == 31
                           ? "header 31 31"
                           : "header " + std::to_string(word0) + " " + std::to_string(word1) +
                                 ", not 31 31";
  return std::to_string(number) + " at " + std::to_string((number - 1) * 1028) + ": " +
         header + ", " + std::to_string(colours.size()) +
         (colours.size() == 1 ? " colour, " : " colours, ") + std::to_string(background) +
         " background";
}

TEST_F(Commands, ListGivesEveryRecordAndTheCountForEachSize) {
  const struct {
    int records;
    const char* last;
  } cases[] = {{0, "0 records, whole"}, {1, "1 record, whole"}, {5, "5 records, whole"},
               {300, "300 records, whole"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    std::string library = TestLibrary(c.records);
    Write("iconlib.xx", library);
    RunResult run = Run({"list"});
    EXPECT_EQ(run.code, 0);
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.records + 1));
    for (int n = 1; n <= c.records; n++)
      ASSERT_EQ(lines[n - 1], ExpectedLine(n, library.substr((n - 1) * 1028, 1028)));
    EXPECT_EQ(lines.back(), c.last);
    EXPECT_EQ(Run({"check"}).code, 0);
    EXPECT_EQ(Run({"check"}).out, "");
    EXPECT_EQ(Read("iconlib.xx"), library);
  }
}

TEST_F(Commands, LibraryIsFoundInAnyCaseAndByPath) {
  Write("ICONLIB.XX", TestLibrary(2));
  EXPECT_EQ(Lines(Run({"list"}).out).back(), "2 records, whole");
  std::filesystem::create_directory(dir_ / "sub");
  Write("sub/Other.Lib", TestLibrary(1));
  EXPECT_EQ(Lines(Run({"LIST", "sub/other.lib"}).out).back(), "1 record, whole");
}

TEST_F(Commands, TwoSpellingsAreRefused) {
  Write("ICONLIB.XX", TestLibrary(1));
  Write("iconlib.xx", TestLibrary(2));
  Write("IconLib.Xx", TestLibrary(3));
  RunResult run = Run({"list", "iconlib.XX"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(Lines(run.out).size(), 1u);
}

TEST_F(Commands, PartialTailIsListedCheckedAndRepaired) {
  std::string library = TestLibrary(1) + "x";  // 1029 bytes
  Write("iconlib.xx", library);
  EXPECT_EQ(Lines(Run({"list"}).out).back(), "1 record and 1 byte more, not whole");
  RunResult check = Run({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(check.out,
            "Icon library file is 1029 bytes long: 1 record and 1 byte of a partial record.\n");
  EXPECT_EQ(Read("iconlib.xx"), library);

  RunResult repair = Run({"repair"});
  EXPECT_EQ(repair.code, 0);
  EXPECT_EQ(repair.out, "Cut 1 byte of a partial record from the end; saved in iconlib.tail.\n");
  EXPECT_EQ(Read("iconlib.xx"), TestRecord(1));
  EXPECT_EQ(Read("iconlib.tail"), "x");
  EXPECT_EQ(Run({"check"}).code, 0);

  // Nothing more to do, and nothing changes.
  auto before = Files();
  RunResult again = Run({"repair"});
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "Icon library file is whole records; nothing to repair.\n");
  EXPECT_EQ(Files(), before);
}

TEST_F(Commands, RepairNeverOverwritesAnEarlierTail) {
  std::string library = TestLibrary(2) + std::string(1027, '\7');
  Write("iconlib.xx", library);
  Write("ICONLIB.TAIL", "kept");
  RunResult run = Run({"repair"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "Cannot save the partial record: ICONLIB.TAIL is there already.\n");
  EXPECT_EQ(Read("iconlib.xx"), library);
  EXPECT_EQ(Read("ICONLIB.TAIL"), "kept");
}

TEST_F(Commands, WrongHeaderWordIsListedAndCheckedButNotRepaired) {
  std::string library = TestLibrary(5);
  library[3 * 1028 + 2] = 0x20;  // record 4, second word 32
  library[3 * 1028 + 3] = 0x00;
  Write("iconlib.xx", library);
  std::vector<std::string> lines = Lines(Run({"list"}).out);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], ExpectedLine(4, library.substr(3 * 1028, 1028)));
  EXPECT_NE(lines[3].find("header 31 32, not 31 31"), std::string::npos);
  RunResult check = Run({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(check.out, "Record 4 has the header words 31 32, not 31 31.\n");
  EXPECT_EQ(Run({"repair"}).code, 0);
  EXPECT_EQ(Read("iconlib.xx"), library);
}

TEST_F(Commands, MissingLibraryFailsEveryCommandAndIsNotCreated) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"list"}, {"check"}, {"repair"}, {"show"}, {"export", "out.bmp"}, {"remove", "1"}};
  for (const auto& args : command_lines) {
    SCOPED_TRACE(args[0]);
    RunResult run = Run(args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Cannot open icon library file.\n");
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(Commands, DirectoryInPlaceOfTheLibraryIsRefused) {
  std::filesystem::create_directory(dir_ / "iconlib.xx");
  for (const char* command : {"list", "check", "repair"}) {
    SCOPED_TRACE(command);
    RunResult run = Run({command});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Cannot open icon library file.\n");
  }
}

TEST_F(Commands, UnknownCommandsAndOptionsGiveTheUsage) {
  Write("iconlib.xx", TestLibrary(1));
  const std::vector<std::vector<std::string>> command_lines = {
      {}, {"frob"}, {"list", "-v"}, {"list", "a", "b"}, {"--list"}, {"remove"},
      {"export"}, {"export", "lib.xx"}, {"remove", "lib.xx"}};
  for (const auto& args : command_lines) {
    SCOPED_TRACE(args.empty() ? "" : args[0]);
    RunResult run = Run(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out.rfind("Menvox Iconlib for Menvox V4.00\n", 0), 0u);
    EXPECT_NE(run.out.find("REMOVE [LIB] N..."), std::string::npos);
  }
  EXPECT_EQ(Run({"--version"}).out, "Menvox Iconlib for Menvox V4.00\n");
  EXPECT_EQ(Run({"--help"}).code, 0);
  EXPECT_EQ(Read("iconlib.xx"), TestLibrary(1));
}

}  // namespace
