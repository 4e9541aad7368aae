// Whole runs of datconv in a directory of their own: the real binary for
// conversions and the failures that real file-system conditions produce,
// datconv_faults (the same run over a file layer whose renames and syncs
// fail on request) for the rest. Each test checks the exact standard
// output, the exit code and every file left in the directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/datconv/v3_samples.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// --- Record bytes, written out here independently of the code under test.

std::string Padded(const std::string& text, size_t width, char fill) {
  std::string field = text.substr(0, width);
  return field + std::string(width - field.size(), fill);
}

std::string V3Title(const std::string& title) { return Padded(title, 30, ' '); }

std::string V3Entry(const std::string& name, const std::string& directory,
                    const std::string& file_name, const std::string& extra,
                    const std::string& caps, const std::string& flag_bytes) {
  return Padded(name, 30, ' ') + Padded(directory, 35, ' ') +
         Padded(file_name, 12, ' ') + std::string(47, '#') +
         Padded(extra, 35, ' ') + Padded(caps, 8, ' ') + flag_bytes;
}

std::string Word(unsigned value) {
  return std::string(1, char(value & 0xFF)) + char(value >> 8);
}

std::string V4Title(const std::string& title) {
  return Padded(title, 31, '\0') + Word(0);
}

std::string V4Entry(const std::string& name, const std::string& path,
                    const std::string& extra, const std::string& caps,
                    unsigned flags, unsigned menu) {
  return Padded(name, 31, '\0') + Padded(path, 46, '\0') +
         Padded(extra, 36, '\0') + Padded(caps, 9, '\0') + Word(1) +
         Word(flags) + Word(menu);
}

std::string BlankTitles(int count) {
  std::string titles;
  for (int i = 0; i < count; ++i) titles += V3Title("");
  return titles;
}

std::string FreeSlots(int count) {
  std::string slots;
  for (int i = 0; i < count; ++i)
    slots += V3Entry("", "", "", "", "", std::string(3, '\0'));
  return slots;
}

// A small pair: menu 0 has no title, so the first title record is menu 1's
// and menu numbers still count all 20 title positions; free slots lie
// before, between and after used ones.
std::string FixtureMain() {
  return V3Title("") + V3Title("Tekstverwerking") + BlankTitles(17) +
         V3Title("Systeembeheer");
}

std::string FixturePrograms() {
  return V3Entry("", "c:\\leeg", "leeg.exe", "", "", std::string("\1\0\1", 3)) +
         FreeSlots(19) +
         V3Entry("Tekstverwerker", "c:\\tekst", "tekst.exe", "Brieven",
                 "tekst", std::string("\1\0\0", 3)) +
         FreeSlots(1) +
         V3Entry("Notities", "", "KLAD.EXE", "", "", std::string("\0\1\1", 3)) +
         FreeSlots(376) +
         V3Entry("Geheugen tonen", "c:\\dos\\", "mem.exe", "/c", "mem",
                 std::string("\1\1\1", 3));
}

std::string ExpectedMainV4() {
  return V4Title("Tekstverwerking") + V4Title("Systeembeheer");
}

std::string ExpectedProgramsV4() {
  return V4Entry("Tekstverwerker", "C:\\TEKST\\TEKST.EXE", "Brieven", "TEKST", 1, 1) +
         V4Entry("Notities", "\\KLAD.EXE", "", "", 2, 1) +
         V4Entry("Geheugen tonen", "C:\\DOS\\MEM.EXE", "/c", "MEM", 3, 19);
}

// --- Messages.

const std::string kStart =
    "Converteren Menvox V3.xx bestanden naar Menvox V4.xx formaat.\n\n";
const std::string kNotSuccessful = "Conversie NIET succesvol.\n\n";
const std::string kOpenFailure =
    "FOUT: De bestanden MAIN.XX en PROGRAMS.XX kunnen niet worden geopend!\n"
    "      Staan ze in dezelfde directory als dit programma?\n\n" +
    kNotSuccessful;
const std::string kNotVersion3 =
    "FOUT: De bestanden MAIN.XX en PROGRAMS.XX zijn niet in V3.xx formaat!\n"
    "      Mogenlijk zijn ze al geconverteerd.\n\n" +
    kNotSuccessful;
const std::string kSuccess =
    "Oude V3.xx MAIN.XX\thernoemd naar: MAINOLD.XX.\n"
    "Oude V3.xx PROGRAMS.XX\thernoemd naar: PROGOLD.XX.\n"
    "Nieuwe V4.xx bestanden: MAIN.XX en PROGRAMS.XX.\n\n"
    "Conversie succesvol.\n\n";
const std::string kUnchanged =
    "      De bestanden MAIN.XX en PROGRAMS.XX zijn niet veranderd.\n\n" +
    kNotSuccessful;

// --- Running and looking.

struct RunResult {
  int exit_code;
  std::string output;
  std::string errors;  // standard error, where the run was asked for it
};

const char* const kFaultVariables[] = {
    "DATCONV_TEST_FAIL_RENAME",       "DATCONV_TEST_FAIL_SYNC",
    "DATCONV_TEST_FAIL_IDENTIFY",     "DATCONV_TEST_DAMAGE_AT_SYNC",
    "DATCONV_TEST_SYNC_NOOP",         "DATCONV_TEST_CALL_LOG",
    "DATCONV_TEST_KILL_AFTER_RENAME", "DATCONV_TEST_PAUSE_FILE",
    "DATCONV_TEST_PAUSE_AFTER",       "DATCONV_TEST_REPLACE"};

class DatconvRun : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "datconv-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    fs::current_path(directory_);
  }

  void TearDown() override {
    for (const char* variable : kFaultVariables) unsetenv(variable);
    fs::current_path(home_);
    fs::remove_all(directory_);
  }

  // Waits for a run started by popen: its output, and its exit code (-1
  // when it did not exit, for instance killed).
  static RunResult Finish(FILE* pipe) {
    RunResult result = {-1, "", ""};
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      result.output.append(buffer, got);
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  static RunResult Run(const char* binary, const std::string& arguments = "") {
    std::string command = std::string("exec '") + binary + "' " + arguments;
    return Finish(popen(command.c_str(), "r"));
  }

  // Standard error goes to a file beside the directory.
  RunResult RunDatconv(const std::string& arguments = "") const {
    fs::path errors = directory_.parent_path() / (directory_.filename().string() + ".err");
    RunResult result = Run(DATCONV_BINARY, arguments + " 2>'" + errors.string() + "'");
    result.errors = Read(errors);
    fs::remove(errors);
    return result;
  }
  // A run in another directory than the current one, which is shared by
  // every thread of the test.
  static RunResult RunDatconvIn(const fs::path& where) {
    std::string command = "cd '" + where.string() + "' && exec '" DATCONV_BINARY "'";
    return Finish(popen(command.c_str(), "r"));
  }
  static RunResult RunWithFaults() { return Run(DATCONV_FAULTS_BINARY); }

  // A run that may not write a single byte to a file: the disk is full as
  // far as it is concerned (EFBIG, with the signal for it ignored).
  static RunResult RunOnFullDisk(const char* binary) {
    std::string command =
        std::string("trap '' XFSZ; ulimit -f 0; exec '") + binary + "'";
    return Finish(popen(command.c_str(), "r"));
  }

  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  static void WriteFixturePair(const fs::path& where = ".") {
    Write((where / "MAIN.XX").string(), FixtureMain());
    Write((where / "PROGRAMS.XX").string(), FixturePrograms());
  }

  static Files FixturePair() {
    return {{"MAIN.XX", FixtureMain()}, {"PROGRAMS.XX", FixturePrograms()}};
  }

  static Files ConvertedFixture() {
    return {{"MAIN.XX", ExpectedMainV4()},
            {"PROGRAMS.XX", ExpectedProgramsV4()},
            {"MAINOLD.XX", FixtureMain()},
            {"PROGOLD.XX", FixturePrograms()}};
  }

  // Every entry of the directory: a file by its bytes, a directory as
  // "<dir>", a symbolic link as "-> target".
  static Files Listing(const fs::path& where = ".") {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) {
      std::string name = entry.path().filename().string();
      if (entry.is_symlink())
        files[name] = "-> " + fs::read_symlink(entry.path()).string();
      else if (entry.is_directory())
        files[name] = "<dir>";
      else
        files[name] = Read(entry.path());
    }
    return files;
  }


  fs::path home_;
  fs::path directory_;
};

TEST_F(DatconvRun, ConvertsThePairAndKeepsTheOldFiles) {
  WriteFixturePair();
  RunResult run = RunDatconv("PROG4.XX /?");  // arguments are ignored
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  Files expected = {{"MAIN.XX", ExpectedMainV4()},
                    {"PROGRAMS.XX", ExpectedProgramsV4()},
                    {"MAINOLD.XX", FixtureMain()},
                    {"PROGOLD.XX", FixturePrograms()}};
  EXPECT_EQ(Listing(), expected);
}

const std::string kUsage =
    "Converteren Menvox V3.xx bestanden naar Menvox V4.xx formaat:\n\n"
    "datconv\n"
    "datconv -n\n\n"
    "Start het in de directory van MAIN.XX en PROGRAMS.XX. De oude bestanden\n"
    "blijven bewaard als MAINOLD.XX en PROGOLD.XX.\n\n"
    "-n, --dry-run  zegt wat een conversie zou doen, en verandert niets.\n\n";
const std::string kVersion = "Menvox Datconv voor Menvox V4.00\n";
const std::string kDryStart = kStart + "Proefconversie: er wordt niets veranderd.\n\n";

std::string DryOutcome(int titles, int entries) {
  return "Een conversie zou slagen:\n"
         "      " + std::to_string(titles) + " menutitels naar MAIN4.XX en " +
         std::to_string(entries) + " programma's naar PROG4.XX schrijven,\n"
         "      MAIN.XX en PROGRAMS.XX hernoemen naar MAINOLD.XX en PROGOLD.XX,\n"
         "      en MAIN4.XX en PROG4.XX naar MAIN.XX en PROGRAMS.XX.\n\n"
         "Er is niets veranderd.\n\n";
}

// A lone --help or --version is answered, -n or --dry-run only looks, any
// other option is refused with the usage on standard error; arguments that
// are no options are ignored as ever. Only a conversion changes a file.
TEST_F(DatconvRun, CommandLinesAnswerCheckRefuseOrConvert) {
  const std::string dry = kDryStart + DryOutcome(2, 3);
  auto refusal = [](const std::string& option) {
    return "FOUT: Onbekende optie " + option + "; er is niets veranderd.\n\n" + kUsage;
  };
  struct {
    const char* arguments;
    int exit_code;
    std::string output;
    std::string errors;
  } cases[] = {
      {"", 0, kStart + kSuccess, ""},
      {"PROGRAMS.XX /?", 0, kStart + kSuccess, ""},
      {"--help", 0, kVersion + kUsage, ""},
      {"--version", 0, kVersion, ""},
      {"-n", 0, dry, ""},
      {"--dry-run", 0, dry, ""},
      {"MAIN.XX --dry-run -n", 0, dry, ""},
      {"-h", 2, "", refusal("-h")},
      {"--HELP", 2, "", refusal("--HELP")},
      {"--help PROGRAMS.XX", 2, "", refusal("--help")},
      {"--version --help", 2, "", refusal("--version")},
      {"-n --dry", 2, "", refusal("--dry")},
      {"-", 2, "", refusal("-")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    for (const auto& entry : Listing()) fs::remove(entry.first);
    WriteFixturePair();
    RunResult run = RunDatconv(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errors, c.errors);
    bool converts = c.output == kStart + kSuccess;
    EXPECT_EQ(Listing(), converts ? ConvertedFixture() : FixturePair());
  }
}

// Paths longer than the field are named: by a dry run on standard output,
// by a conversion on standard error, its standard output as ever.
TEST_F(DatconvRun, CutPathsAreNamed) {
  const std::string programs =
      FixturePrograms().substr(0, 4 * 170) +
      V3Entry("Lang", "c:\\een\\heel\\lange\\directory\\naam12", "program1.exe", "",
              "", std::string(3, '\0')) +
      FixturePrograms().substr(5 * 170);
  Write("MAIN.XX", FixtureMain());
  Write("PROGRAMS.XX", programs);
  const std::string cut =
      "Het pad van plaats 4 %s ingekort: \"Lang\"\n"
      "      voor: c:\\een\\heel\\lange\\directory\\naam12\\program1.exe\n"
      "      na:   C:\\EEN\\HEEL\\LANGE\\DIRECTORY\\NAAM12\\PROGRAM1.E\n\n";
  auto said = [&cut](const char* verb) {
    std::string text = "LET OP: " + cut;
    return text.replace(text.find("%s"), 2, verb);
  };
  RunResult dry = RunDatconv("-n");
  EXPECT_EQ(dry.exit_code, 0);
  EXPECT_EQ(dry.output, kDryStart + said("wordt") + DryOutcome(2, 4));
  EXPECT_EQ(dry.errors, "");
  EXPECT_EQ(Listing().size(), 2u);
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  EXPECT_EQ(run.errors, said("is"));
  EXPECT_EQ(Read("PROGOLD.XX"), programs);
}

// A dry run that finds a conversion would fail says why, as the conversion
// would, and ends with 1; where a swap was cut short it says it would put
// it back first, and checks the pair where it lies. Nothing changes.
TEST_F(DatconvRun, DryRunSaysWhyAConversionWouldFail) {
  WriteFixturePair();
  setenv("DATCONV_TEST_KILL_AFTER_RENAME", "2", 1);
  ASSERT_EQ(RunWithFaults().exit_code, -1);
  unsetenv("DATCONV_TEST_KILL_AFTER_RENAME");
  Files interrupted = Listing();
  struct {
    const char* label;
    Files present;
    int exit_code;
    std::string output;
  } cases[] = {
      {"a swap cut short", interrupted, 0,
       kDryStart +
           "Onderbroken conversie: MAINOLD.XX en PROGOLD.XX worden eerst teruggezet naar\n"
           "      MAIN.XX en PROGRAMS.XX.\n\n" +
           DryOutcome(2, 3)},
      {"converted already", ConvertedFixture(), 1, kDryStart + kNotVersion3},
      {"an old file left",
       {{"MAIN.XX", FixtureMain()}, {"PROGRAMS.XX", FixturePrograms()},
        {"PROGOLD.XX", "eerder"}},
       1,
       kDryStart + "FOUT: Het bestand PROGOLD.XX bestaat al!\n"
                   "      Is het van een eerdere conversie? Er is niets veranderd.\n\n" +
           kNotSuccessful},
      {"no pair", {{"MAIN.XX", FixtureMain()}}, 1, kDryStart + kOpenFailure},
  };
  for (const auto& c : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    for (const auto& [name, bytes] : c.present) Write(name, bytes);
    RunResult run = RunDatconv("--dry-run");
    EXPECT_EQ(run.exit_code, c.exit_code) << c.label;
    EXPECT_EQ(run.output, c.output) << c.label;
    EXPECT_EQ(Listing(), c.present) << c.label;
  }
}

TEST_F(DatconvRun, SecondRunFindsTheFilesAlreadyConverted) {
  WriteFixturePair();
  ASSERT_EQ(RunDatconv().exit_code, 0);
  Files converted = Listing();
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, kStart + kNotVersion3);
  EXPECT_EQ(Listing(), converted);
}

TEST_F(DatconvRun, EmptyPairConvertsToEmptyFiles) {
  Write("MAIN.XX", BlankTitles(20));
  Write("PROGRAMS.XX", FreeSlots(400));
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  Files expected = {{"MAIN.XX", ""},
                    {"PROGRAMS.XX", ""},
                    {"MAINOLD.XX", BlankTitles(20)},
                    {"PROGOLD.XX", FreeSlots(400)}};
  EXPECT_EQ(Listing(), expected);
}

TEST_F(DatconvRun, LeftoverNewFilesOfAnInterruptedRunAreWrittenAnew) {
  WriteFixturePair();
  Write("MAIN4.XX", std::string(2000, 'm'));
  Write("PROG4.XX", std::string(90000, 'p'));
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  Files expected = {{"MAIN.XX", ExpectedMainV4()},
                    {"PROGRAMS.XX", ExpectedProgramsV4()},
                    {"MAINOLD.XX", FixtureMain()},
                    {"PROGOLD.XX", FixturePrograms()}};
  EXPECT_EQ(Listing(), expected);
}

// A leftover new file that is a link must not carry the new data into what
// it points to: the link goes, the file it named stays as it was.
TEST_F(DatconvRun, LinksLeftUnderTheNewNamesAreRemovedNotWrittenThrough) {
  struct Case {
    const char* name;
    void (*lay)();
  } cases[] = {
      {"MAIN4.XX a symbolic link to MAIN.XX",
       [] { fs::create_symlink("MAIN.XX", "MAIN4.XX"); }},
      {"PROG4.XX a hard link to PROGRAMS.XX",
       [] { fs::create_hard_link("PROGRAMS.XX", "PROG4.XX"); }},
      {"MAIN4.XX a link to a file elsewhere",
       [] { fs::create_symlink("../datconv-elsewhere", "MAIN4.XX"); }},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    fs::path elsewhere = fs::current_path().parent_path() / "datconv-elsewhere";
    std::ofstream(elsewhere, std::ios::binary) << "elders";
    WriteFixturePair();
    c.lay();
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, 0) << c.name;
    EXPECT_EQ(run.output, kStart + kSuccess) << c.name;
    EXPECT_EQ(Listing(), ConvertedFixture()) << c.name;
    EXPECT_EQ(Read(elsewhere), "elders") << c.name;
    fs::remove(elsewhere);
  }
}

// Data files that are links to the shell's files convert as they always
// did: the links become the old files, the new files take the names.
TEST_F(DatconvRun, DataFilesThatAreLinksConvert) {
  fs::path elsewhere = fs::current_path().parent_path() /
                       (fs::current_path().filename().string() + "-v3");
  fs::create_directory(elsewhere);
  std::ofstream(elsewhere / "MAIN.XX", std::ios::binary) << FixtureMain();
  std::ofstream(elsewhere / "PROGRAMS.XX", std::ios::binary) << FixturePrograms();
  fs::create_symlink(elsewhere / "MAIN.XX", "MAIN.XX");
  fs::create_symlink(elsewhere / "PROGRAMS.XX", "PROGRAMS.XX");
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  Files expected = {{"MAIN.XX", ExpectedMainV4()},
                    {"PROGRAMS.XX", ExpectedProgramsV4()},
                    {"MAINOLD.XX", "-> " + (elsewhere / "MAIN.XX").string()},
                    {"PROGOLD.XX", "-> " + (elsewhere / "PROGRAMS.XX").string()}};
  EXPECT_EQ(Listing(), expected);
  EXPECT_EQ(Read(elsewhere / "MAIN.XX"), FixtureMain());
  EXPECT_EQ(Read(elsewhere / "PROGRAMS.XX"), FixturePrograms());
  fs::remove_all(elsewhere);
}

// A second run while the first is held just before its last rename finds
// the directory taken and changes nothing; the first one then completes.
TEST_F(DatconvRun, SecondRunWhileOneIsSwappingChangesNothing) {
  WriteFixturePair();
  fs::path marker = directory_.parent_path() / (directory_.filename().string() + ".pause");
  setenv("DATCONV_TEST_PAUSE_FILE", marker.c_str(), 1);
  setenv("DATCONV_TEST_PAUSE_AFTER", "3", 1);
  FILE* first = popen((std::string("exec '") + DATCONV_FAULTS_BINARY + "'").c_str(), "r");
  ASSERT_NE(first, nullptr);
  for (int waited = 0; waited < 10000 && !fs::exists(marker); ++waited) usleep(1000);
  ASSERT_TRUE(fs::exists(marker));
  Files held = Listing();
  RunResult second = RunDatconv();
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.output,
            kStart + "FOUT: Er is al een andere conversie bezig in deze directory!\n"
               "      Wacht tot die klaar is; er is niets veranderd.\n\n" +
                kNotSuccessful);
  EXPECT_EQ(Listing(), held);
  fs::remove(marker);
  RunResult run = Finish(first);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  EXPECT_EQ(Listing(), ConvertedFixture());
}

// Two real runs started together, again and again: one converts, the other
// finds the directory taken or the files converted already.
TEST_F(DatconvRun, TwoRunsStartedTogetherNeverBothSucceed) {
  const std::string busy =
      kStart + "FOUT: Er is al een andere conversie bezig in deze directory!\n"
               "      Wacht tot die klaar is; er is niets veranderd.\n\n" +
      kNotSuccessful;
  std::map<std::string, int> losers;
  for (int round = 0; round < 50; ++round) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    WriteFixturePair();
    std::string command = std::string("exec '") + DATCONV_BINARY + "'";
    FILE* first = popen(command.c_str(), "r");
    FILE* second = popen(command.c_str(), "r");
    RunResult runs[2] = {Finish(first), Finish(second)};
    int succeeded = 0;
    for (const RunResult& run : runs) {
      if (run.exit_code == 0) {
        ++succeeded;
        EXPECT_EQ(run.output, kStart + kSuccess) << "round " << round;
        continue;
      }
      EXPECT_EQ(run.exit_code, 1) << "round " << round;
      bool known = run.output == busy || run.output == kStart + kNotVersion3;
      EXPECT_TRUE(known) << "round " << round << ": " << run.output;
      ++losers[run.output == busy ? "busy" : "already converted"];
    }
    EXPECT_EQ(succeeded, 1) << "round " << round;
    ASSERT_EQ(Listing(), ConvertedFixture()) << "round " << round;
  }
  std::string tally;
  for (const auto& [kind, count] : losers) tally += kind + ": " + std::to_string(count) + "; ";
  std::cout << "the other run found " << tally << "\n";
}

// A file that another program puts under a name after the run has closed
// its own is never renamed, nor removed: the swap is undone.
TEST_F(DatconvRun, FileReplacedBeforeItsRenameStopsTheSwap) {
  struct Case {
    const char* replace;
    std::string report;
    Files left;
  } cases[] = {
      {"2:MAIN4.XX",
       "FOUT: Het bestand MAIN4.XX kan niet worden hernoemd naar MAIN.XX!\n",
       {{"MAIN.XX", FixtureMain()}, {"PROGRAMS.XX", FixturePrograms()},
        {"MAIN4.XX", "fremd"}}},
      {"1:PROGRAMS.XX",  // the file the run read
       "FOUT: Het bestand PROGRAMS.XX kan niet worden hernoemd naar PROGOLD.XX!\n",
       {{"MAIN.XX", FixtureMain()}, {"PROGRAMS.XX", "fremd"}}},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    WriteFixturePair();
    setenv("DATCONV_TEST_REPLACE", c.replace, 1);
    RunResult run = RunWithFaults();
    EXPECT_EQ(run.exit_code, 1) << c.replace;
    EXPECT_EQ(run.output, kStart + c.report + kUnchanged) << c.replace;
    EXPECT_EQ(Listing(), c.left) << c.replace;
  }
}

const std::string kRestoredMain =
    "Onderbroken conversie: MAINOLD.XX is teruggezet naar MAIN.XX.\n\n";
const std::string kRestoredBoth =
    "Onderbroken conversie: MAINOLD.XX en PROGOLD.XX zijn teruggezet naar\n"
    "      MAIN.XX en PROGRAMS.XX.\n\n";

// The three states a swap cut short can leave, each made by a run killed
// right after a rename (the undo after a failed last rename counts too);
// the next run puts the version 3 pair back, says so, and converts.
TEST_F(DatconvRun, RunKilledBetweenRenamesIsPutRightByTheNextRun) {
  struct Case {
    const char* kill_after;
    const char* fail;
    Files left;
    std::string restored;
  } cases[] = {
      {"1", nullptr,
       {{"MAINOLD.XX", FixtureMain()}, {"PROGRAMS.XX", FixturePrograms()},
        {"MAIN4.XX", ExpectedMainV4()}, {"PROG4.XX", ExpectedProgramsV4()}},
       kRestoredMain},
      {"2", nullptr,
       {{"MAINOLD.XX", FixtureMain()}, {"PROGOLD.XX", FixturePrograms()},
        {"MAIN4.XX", ExpectedMainV4()}, {"PROG4.XX", ExpectedProgramsV4()}},
       kRestoredBoth},
      {"3", nullptr,
       {{"MAINOLD.XX", FixtureMain()}, {"PROGOLD.XX", FixturePrograms()},
        {"MAIN.XX", ExpectedMainV4()}, {"PROG4.XX", ExpectedProgramsV4()}},
       kRestoredBoth},
      {"5", "4",  // the last rename refused, killed after undoing the third
       {{"MAINOLD.XX", FixtureMain()}, {"PROGOLD.XX", FixturePrograms()},
        {"MAIN4.XX", ExpectedMainV4()}, {"PROG4.XX", ExpectedProgramsV4()}},
       kRestoredBoth},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    WriteFixturePair();
    setenv("DATCONV_TEST_KILL_AFTER_RENAME", c.kill_after, 1);
    if (c.fail != nullptr) setenv("DATCONV_TEST_FAIL_RENAME", c.fail, 1);
    EXPECT_EQ(RunWithFaults().exit_code, -1) << c.kill_after;
    unsetenv("DATCONV_TEST_KILL_AFTER_RENAME");
    unsetenv("DATCONV_TEST_FAIL_RENAME");
    ASSERT_EQ(Listing(), c.left) << c.kill_after;
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, 0) << c.kill_after;
    EXPECT_EQ(run.output, kStart + c.restored + kSuccess) << c.kill_after;
    EXPECT_EQ(Listing(), ConvertedFixture()) << c.kill_after;
  }
}

// Only the exact states are put right: one file more, less or of a length
// the swap could not have left, and the run reports as it always did.
TEST_F(DatconvRun, FilesThatAreNotAnInterruptedSwapAreLeftAlone) {
  const Files after_two = {{"MAINOLD.XX", FixtureMain()},
                           {"PROGOLD.XX", FixturePrograms()},
                           {"MAIN4.XX", ExpectedMainV4()},
                           {"PROG4.XX", ExpectedProgramsV4()}};
  auto with = [](Files files, const std::string& name, const std::string& bytes) {
    files[name] = bytes;
    return files;
  };
  auto without = [](Files files, const std::string& name) {
    files.erase(name);
    return files;
  };
  const Files cases[] = {
      with(after_two, "MAINOLD.XX", FixtureMain() + " "),
      with(after_two, "PROGOLD.XX", FixturePrograms().substr(170)),
      with(after_two, "MAIN4.XX", ExpectedMainV4() + "x"),
      with(after_two, "PROG4.XX", ExpectedProgramsV4().substr(1)),
      with(after_two, "PROG4.XX", std::string(401 * 128, '\0')),
      with(after_two, "PROGRAMS.XX", FixturePrograms()),
      without(after_two, "PROG4.XX"),
      without(without(after_two, "MAIN4.XX"), "PROGOLD.XX"),
      with(without(after_two, "PROGOLD.XX"), "PROGRAMS.XX", "kort"),
      with(without(after_two, "MAIN4.XX"), "MAIN.XX", std::string(34, '\0')),
  };
  for (const Files& present : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    for (const auto& [name, bytes] : present) Write(name, bytes);
    RunResult run = RunDatconv();
    bool live_pair = present.count("MAIN.XX") && present.count("PROGRAMS.XX");
    std::string names;
    for (const auto& [name, bytes] : present) names += name + "(" + std::to_string(bytes.size()) + ") ";
    EXPECT_EQ(run.exit_code, 1) << names;
    EXPECT_EQ(run.output, kStart + (live_pair ? kNotVersion3 : kOpenFailure)) << names;
    EXPECT_EQ(Listing(), present) << names;
  }
}

// An undo that fails while putting right an interrupted swap stops there
// and says where each data set lies.
TEST_F(DatconvRun, FailedRestoreSaysWhichFileHoldsWhichData) {
  WriteFixturePair();
  setenv("DATCONV_TEST_KILL_AFTER_RENAME", "2", 1);
  ASSERT_EQ(RunWithFaults().exit_code, -1);
  unsetenv("DATCONV_TEST_KILL_AFTER_RENAME");
  Files interrupted = Listing();
  setenv("DATCONV_TEST_FAIL_RENAME", "1", 1);
  RunResult run = RunWithFaults();
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output,
            kStart +
                "FOUT: Het bestand PROGOLD.XX kan niet worden teruggezet naar PROGRAMS.XX!\n"
                "      V3.xx MAIN.XX staat nu in MAINOLD.XX.\n"
                "      V3.xx PROGRAMS.XX staat nu in PROGOLD.XX.\n"
                "      V4.xx MAIN.XX staat nu in MAIN4.XX.\n"
                "      V4.xx PROGRAMS.XX staat nu in PROG4.XX.\n\n" +
                kNotSuccessful);
  EXPECT_EQ(Listing(), interrupted);
}

// The real datconv started in directory where with its output thrown away;
// its process id. The child only calls what is safe after a fork in a
// process of several threads: its environment is made beforehand.
pid_t StartQuietDatconv(const fs::path& where) {
  // In the sanitizer build, LeakSanitizer's check at exit runs in a task
  // that shares the process's open files; killed at that moment, the run
  // would leave that task holding the directory lock a little longer than
  // the process lives. A killed run reports no leaks anyway.
  std::vector<std::string> variables;
  std::string options = "ASAN_OPTIONS=detect_leaks=0";
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (strncmp(*variable, "ASAN_OPTIONS=", 13) == 0)
      options = std::string(*variable) + ":detect_leaks=0";
    else
      variables.push_back(*variable);
  }
  variables.push_back(options);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string directory = where.string();
  char* arguments[] = {const_cast<char*>(DATCONV_BINARY), nullptr};
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execve(DATCONV_BINARY, arguments, environment.data());
    _exit(127);
  }
  return pid;
}

// What a killed run left: "before" the swap (the version 3 pair still
// live), after 1 to 3 renames, or "done".
std::string StageOf(const Files& left) {
  if (left.count("MAINOLD.XX") == 0) return "before";
  if (left.count("PROG4.XX") == 0) return "done";
  if (left.count("PROGOLD.XX") == 0) return "after 1";
  return left.count("MAIN.XX") == 0 ? "after 2" : "after 3";
}

// One kill and the run after it, as a batch saw them.
struct Kill {
  int number;
  long at_us;
  std::string stage;
  Files after_next;
  RunResult next;
};

// Kills of the real binary at random moments of its run, over and over:
// each time one more run leaves the converted pair and nothing else. The
// kills run in batches side by side, each in a directory of its own, its
// moments drawn over the longest of its own runs timed under the same load.
TEST_F(DatconvRun, KilledAtRandomMomentsTheNextRunLeavesTheConvertedPair) {
  using Clock = std::chrono::steady_clock;
  const int kKills = 200;
  const int batches = static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<fs::path> folders;
  for (int batch = 0; batch < batches; ++batch) {
    folders.push_back(directory_ / ("batch-" + std::to_string(batch)));
    fs::create_directory(folders.back());
  }
  auto clear = [](const fs::path& folder) {
    for (const auto& [name, bytes] : Listing(folder)) fs::remove(folder / name);
  };
  auto side_by_side = [&](auto work) {
    std::vector<std::thread> threads;
    for (int batch = 0; batch < batches; ++batch) threads.emplace_back(work, batch);
    for (std::thread& thread : threads) thread.join();
  };

  std::vector<long> longest(batches, 1);
  side_by_side([&](int batch) {
    for (int i = 0; i < 5; ++i) {
      clear(folders[batch]);
      WriteFixturePair(folders[batch]);
      Clock::time_point start = Clock::now();
      pid_t pid = StartQuietDatconv(folders[batch]);
      if (pid <= 0) return;
      int status;
      waitpid(pid, &status, 0);
      long took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      longest[batch] = std::max(longest[batch], took);
    }
  });
  unsigned seed = std::random_device()();
  std::vector<std::vector<Kill>> seen(batches);
  side_by_side([&](int batch) {
    std::mt19937 random(seed + batch);
    std::uniform_int_distribution<long> moment(0, longest[batch] + longest[batch] / 4);
    const fs::path& folder = folders[batch];
    for (int number = batch; number < kKills; number += batches) {
      clear(folder);
      WriteFixturePair(folder);
      Kill kill = {number, moment(random), "", {}, {-1, "", ""}};
      pid_t pid = StartQuietDatconv(folder);
      if (pid <= 0) return;
      std::this_thread::sleep_for(std::chrono::microseconds(kill.at_us));
      ::kill(pid, SIGKILL);
      int status;
      waitpid(pid, &status, 0);
      kill.stage = StageOf(Listing(folder));
      kill.next = RunDatconvIn(folder);
      kill.after_next = Listing(folder);
      seen[batch].push_back(kill);
    }
  });

  std::map<std::string, int> stages;
  const std::string endings[] = {kSuccess, kRestoredMain + kSuccess, kRestoredBoth + kSuccess};
  int checked = 0;
  for (int batch = 0; batch < batches; ++batch) {
    for (const Kill& kill : seen[batch]) {
      ++checked;
      ++stages[kill.stage];
      std::string where = "kill " + std::to_string(kill.number) + " at " +
                          std::to_string(kill.at_us) + " us, " + kill.stage +
                          ", seed " + std::to_string(seed) + " + batch " +
                          std::to_string(batch);
      ASSERT_EQ(kill.after_next, ConvertedFixture()) << where;
      const RunResult& next = kill.next;
      if (kill.stage == "done") {
        EXPECT_EQ(next.exit_code, 1) << where;
        EXPECT_EQ(next.output, kStart + kNotVersion3) << where;
      } else {
        EXPECT_EQ(next.exit_code, 0) << where;
        EXPECT_NE(std::find(std::begin(endings), std::end(endings),
                            next.output.substr(std::min(next.output.size(), kStart.size()))),
                  std::end(endings))
            << where << ": " << next.output;
      }
    }
  }
  ASSERT_EQ(checked, kKills) << "a batch could not start datconv";
  std::string tally;
  for (const auto& [stage, count] : stages) tally += stage + ": " + std::to_string(count) + "; ";
  RecordProperty("stages", tally);
  std::cout << "killed runs left " << tally << "(runs of up to "
            << *std::max_element(longest.begin(), longest.end()) << " us, " << batches
            << " batches)\n";
}

TEST_F(DatconvRun, MissingFilesAreReportedAndNothingChanges) {
  const Files cases[] = {
      {},
      {{"MAIN.XX", FixtureMain()}},
      {{"PROGRAMS.XX", FixturePrograms()}},
  };
  for (const Files& present : cases) {
    for (const auto& [name, bytes] : present) Write(name, bytes);
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + kOpenFailure);
    EXPECT_EQ(Listing(), present);
    for (const auto& [name, bytes] : present) fs::remove(name);
  }
}

TEST_F(DatconvRun, OnlyTheExactLengthsAreVersion3) {
  const size_t cases[][2] = {
      {630, 68000},    // 21 titles
      {600, 67830},    // one entry short
      {599, 68000},
      {600, 0},
      {0, 68000},
      {660, 51200},    // a full version 4 pair
  };
  for (const auto& lengths : cases) {
    Files present = {{"MAIN.XX", std::string(lengths[0], ' ')},
                     {"PROGRAMS.XX", std::string(lengths[1], ' ')}};
    for (const auto& [name, bytes] : present) Write(name, bytes);
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, 1) << lengths[0] << "/" << lengths[1];
    EXPECT_EQ(run.output, kStart + kNotVersion3) << lengths[0] << "/" << lengths[1];
    EXPECT_EQ(Listing(), present) << lengths[0] << "/" << lengths[1];
  }
}

TEST_F(DatconvRun, OldFilesOfAnEarlierConversionStopTheRunBeforeAnything) {
  struct Case {
    Files old_files;
    std::string report;
  } cases[] = {
      {{{"MAINOLD.XX", "eerder"}},
       "FOUT: Het bestand MAINOLD.XX bestaat al!\n"
       "      Is het van een eerdere conversie? Er is niets veranderd.\n\n"},
      {{{"PROGOLD.XX", "eerder"}},
       "FOUT: Het bestand PROGOLD.XX bestaat al!\n"
       "      Is het van een eerdere conversie? Er is niets veranderd.\n\n"},
      {{{"MAINOLD.XX", "a"}, {"PROGOLD.XX", "b"}},
       "FOUT: De bestanden MAINOLD.XX en PROGOLD.XX bestaan al!\n"
       "      Zijn ze van een eerdere conversie? Er is niets veranderd.\n\n"},
  };
  WriteFixturePair();
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : c.old_files) Write(name, bytes);
    Files before = Listing();
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + c.report + kNotSuccessful);
    EXPECT_EQ(Listing(), before);
    for (const auto& [name, bytes] : c.old_files) fs::remove(name);
  }
}

// A directory in the way of a new file makes its creation fail; the other
// new file, if made, is removed, and the directory itself is left alone.
TEST_F(DatconvRun, CreateFailureRemovesTheNewFiles) {
  for (const char* blocked : {"MAIN4.XX", "PROG4.XX"}) {
    WriteFixturePair();
    fs::create_directory(blocked);
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + "FOUT: Het bestand " + blocked +
                              " kan niet worden aangemaakt!\n" + kUnchanged);
    Files expected = FixturePair();
    expected[blocked] = "<dir>";
    EXPECT_EQ(Listing(), expected) << blocked;
    fs::remove(blocked);
  }
}

// On a full disk the entries fail while written when there are more than
// a stream buffer holds, else the few title bytes when flushed.
TEST_F(DatconvRun, WriteFailureRemovesTheNewFiles) {
  std::string all_used;
  for (int slot = 0; slot < 400; ++slot)
    all_used += V3Entry("Programma", "c:\\bin", "prog.exe", "", "", std::string(3, '\0'));
  const std::pair<std::string, const char*> cases[] = {
      {FixturePrograms(), "MAIN4.XX"}, {all_used, "PROG4.XX"}};
  for (const auto& [programs, failing] : cases) {
    Files pair = {{"MAIN.XX", FixtureMain()}, {"PROGRAMS.XX", programs}};
    for (const auto& [name, bytes] : pair) Write(name, bytes);
    RunResult run = RunOnFullDisk(DATCONV_BINARY);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + "FOUT: Het bestand " + failing +
                              " kan niet worden geschreven!\n" + kUnchanged);
    EXPECT_EQ(Listing(), pair) << failing;
  }
}

// A dangling link named PROGOLD.XX does not open, so the run goes ahead, but
// the rename onto it is refused: the first rename is taken back.
TEST_F(DatconvRun, RefusedRenameIsUndoneOnARealFileSystem) {
  WriteFixturePair();
  fs::create_symlink("nergens", "PROGOLD.XX");
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output,
            kStart +
                "FOUT: Het bestand PROGRAMS.XX kan niet worden hernoemd naar PROGOLD.XX!\n" +
                kUnchanged);
  Files expected = FixturePair();
  expected["PROGOLD.XX"] = "-> nergens";
  EXPECT_EQ(Listing(), expected);
}

TEST_F(DatconvRun, FailedRenameUndoesTheRenamesBeforeIt) {
  const char* const renames[][2] = {{"MAIN.XX", "MAINOLD.XX"},
                                    {"PROGRAMS.XX", "PROGOLD.XX"},
                                    {"MAIN4.XX", "MAIN.XX"},
                                    {"PROG4.XX", "PROGRAMS.XX"}};
  for (int failing = 1; failing <= 4; ++failing) {
    WriteFixturePair();
    setenv("DATCONV_TEST_FAIL_RENAME", std::to_string(failing).c_str(), 1);
    RunResult run = RunWithFaults();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + "FOUT: Het bestand " + renames[failing - 1][0] +
                              " kan niet worden hernoemd naar " +
                              renames[failing - 1][1] + "!\n" + kUnchanged);
    EXPECT_EQ(Listing(), FixturePair()) << "rename " << failing;
  }
}

// When an undo fails too, undoing stops there and nothing is removed; the
// report says where each data set lies, and it really lies there.
TEST_F(DatconvRun, FailedUndoSaysWhichFileHoldsWhichData) {
  struct Case {
    const char* failing_calls;
    std::string report;
    Files left;
  } cases[] = {
      {"4,5",  // the last rename, then undoing the third
       "FOUT: Het bestand PROG4.XX kan niet worden hernoemd naar PROGRAMS.XX!\n"
       "FOUT: Het bestand MAIN.XX kan niet worden teruggezet naar MAIN4.XX!\n"
       "      V3.xx MAIN.XX staat nu in MAINOLD.XX.\n"
       "      V3.xx PROGRAMS.XX staat nu in PROGOLD.XX.\n"
       "      V4.xx MAIN.XX staat nu in MAIN.XX.\n"
       "      V4.xx PROGRAMS.XX staat nu in PROG4.XX.\n\n",
       {{"MAINOLD.XX", FixtureMain()},
        {"PROGOLD.XX", FixturePrograms()},
        {"MAIN.XX", ExpectedMainV4()},
        {"PROG4.XX", ExpectedProgramsV4()}}},
      {"4,6",  // the last rename, then undoing the second
       "FOUT: Het bestand PROG4.XX kan niet worden hernoemd naar PROGRAMS.XX!\n"
       "FOUT: Het bestand PROGOLD.XX kan niet worden teruggezet naar PROGRAMS.XX!\n"
       "      V3.xx MAIN.XX staat nu in MAINOLD.XX.\n"
       "      V3.xx PROGRAMS.XX staat nu in PROGOLD.XX.\n"
       "      V4.xx MAIN.XX staat nu in MAIN4.XX.\n"
       "      V4.xx PROGRAMS.XX staat nu in PROG4.XX.\n\n",
       {{"MAINOLD.XX", FixtureMain()},
        {"PROGOLD.XX", FixturePrograms()},
        {"MAIN4.XX", ExpectedMainV4()},
        {"PROG4.XX", ExpectedProgramsV4()}}},
      {"2,3",  // the second rename, then undoing the first
       "FOUT: Het bestand PROGRAMS.XX kan niet worden hernoemd naar PROGOLD.XX!\n"
       "FOUT: Het bestand MAINOLD.XX kan niet worden teruggezet naar MAIN.XX!\n"
       "      V3.xx MAIN.XX staat nu in MAINOLD.XX.\n"
       "      V3.xx PROGRAMS.XX staat nu in PROGRAMS.XX.\n"
       "      V4.xx MAIN.XX staat nu in MAIN4.XX.\n"
       "      V4.xx PROGRAMS.XX staat nu in PROG4.XX.\n\n",
       {{"MAINOLD.XX", FixtureMain()},
        {"PROGRAMS.XX", FixturePrograms()},
        {"MAIN4.XX", ExpectedMainV4()},
        {"PROG4.XX", ExpectedProgramsV4()}}},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    WriteFixturePair();
    setenv("DATCONV_TEST_FAIL_RENAME", c.failing_calls, 1);
    RunResult run = RunWithFaults();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + c.report + kNotSuccessful) << c.failing_calls;
    EXPECT_EQ(Listing(), c.left) << c.failing_calls;
  }
}

TEST_F(DatconvRun, FailedSyncOfANewFileIsAWriteFailure) {
  const char* const cases[][2] = {{"1", "MAIN4.XX"}, {"2", "PROG4.XX"}};
  for (const auto& c : cases) {
    WriteFixturePair();
    setenv("DATCONV_TEST_FAIL_SYNC", c[0], 1);
    RunResult run = RunWithFaults();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kStart + "FOUT: Het bestand " + c[1] +
                              " kan niet worden geschreven!\n" + kUnchanged);
    EXPECT_EQ(Listing(), FixturePair()) << c[1];
  }
}

// A disk that takes every write, the sync and the close and still keeps
// less than was written (or something else) is found by reading the new
// files back: a write failure, nothing renamed, the new files gone.
TEST_F(DatconvRun, NewFileThatDoesNotHoldWhatWasWrittenIsAWriteFailure) {
  const char* const cases[][2] = {{"1:0", "MAIN4.XX"},
                                  {"1:grow", "MAIN4.XX"},
                                  {"2:128", "PROG4.XX"},
                                  {"2:flip", "PROG4.XX"}};
  for (const auto& c : cases) {
    WriteFixturePair();
    setenv("DATCONV_TEST_DAMAGE_AT_SYNC", c[0], 1);
    RunResult run = RunWithFaults();
    EXPECT_EQ(run.exit_code, 1) << c[0];
    EXPECT_EQ(run.output, kStart + "FOUT: Het bestand " + c[1] +
                              " kan niet worden geschreven!\n" + kUnchanged)
        << c[0];
    EXPECT_EQ(Listing(), FixturePair()) << c[0];
  }
}

// The identities are taken of the two files read and the two written, in
// the order of the renames; a failure is a read or a write failure by which
// file it was.
TEST_F(DatconvRun, FailedIdentityIsAReadOrWriteFailureOfItsFile) {
  const char* const cases[][2] = {{"1", "MAIN.XX kan niet worden gelezen"},
                                  {"2", "PROGRAMS.XX kan niet worden gelezen"},
                                  {"3", "MAIN4.XX kan niet worden geschreven"},
                                  {"4", "PROG4.XX kan niet worden geschreven"}};
  for (const auto& c : cases) {
    WriteFixturePair();
    setenv("DATCONV_TEST_FAIL_IDENTIFY", c[0], 1);
    RunResult run = RunWithFaults();
    EXPECT_EQ(run.exit_code, 1) << c[0];
    EXPECT_EQ(run.output, kStart + "FOUT: Het bestand " + c[1] + "!\n" + kUnchanged) << c[0];
    EXPECT_EQ(Listing(), FixturePair()) << c[0];
  }
}

// With a sync that leaves the buffer alone, the full disk is met only when
// the file is closed.
TEST_F(DatconvRun, FailedCloseRemovesTheNewFiles) {
  WriteFixturePair();
  setenv("DATCONV_TEST_SYNC_NOOP", "1", 1);
  RunResult run = RunOnFullDisk(DATCONV_FAULTS_BINARY);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output,
            kStart + "FOUT: Het bestand MAIN4.XX kan niet worden gesloten!\n" + kUnchanged);
  EXPECT_EQ(Listing(), FixturePair());
}

TEST_F(DatconvRun, NewFilesReachTheDiskBeforeTheRenamesAndTheDirectoryAfter) {
  WriteFixturePair();
  fs::path log = directory_.parent_path() / (directory_.filename().string() + ".log");
  setenv("DATCONV_TEST_CALL_LOG", log.c_str(), 1);
  RunResult run = RunWithFaults();
  std::string calls = Read(log);
  fs::remove(log);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(calls,
            "sync\nsync\n"
            "rename MAIN.XX MAINOLD.XX\n"
            "rename PROGRAMS.XX PROGOLD.XX\n"
            "rename MAIN4.XX MAIN.XX\n"
            "rename PROG4.XX PROGRAMS.XX\n"
            "syncdir\n");
}

// A FAT disk through FUSE has neither the no-replace rename nor links: the
// swap goes through the checked plain rename, and a second run finds the
// files converted.
TEST_F(DatconvRun, ConvertsOnAFatDiskThroughFuse) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a FAT image through FUSE needs root";
  if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "no /dev/fuse on this machine";
  if (system("command -v fusefat >/dev/null && command -v mkfs.fat >/dev/null") != 0)
    GTEST_SKIP() << "fusefat or mkfs.fat missing (scripts/setup.sh installs them)";
  ASSERT_EQ(system("mkfs.fat -C disk.img 1440 >/dev/null && mkdir fat && "
                   "fusefat -o rw+ disk.img fat >/dev/null 2>&1"),
            0);
  fs::current_path("fat");
  WriteFixturePair();
  RunResult first = RunDatconv();
  Files converted = Listing();
  RunResult second = RunDatconv();
  Files after_second = Listing();
  fs::current_path(directory_);
  EXPECT_EQ(system("fusermount -u fat"), 0);
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.output, kStart + kSuccess);
  EXPECT_EQ(converted, ConvertedFixture());
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.output, kStart + kNotVersion3);
  EXPECT_EQ(after_second, ConvertedFixture());
}

// Copied off a FAT disk, or typed by a user, the shell's files come in
// either case: a file there keeps its spelling, the names datconv makes
// follow the pair's case, and the old files count in every spelling.
TEST_F(DatconvRun, NamesAreFoundInAnyCase) {
  const std::string lower_success =
      "Oude V3.xx main.xx\thernoemd naar: mainold.xx.\n"
      "Oude V3.xx programs.xx\thernoemd naar: progold.xx.\n"
      "Nieuwe V4.xx bestanden: main.xx en programs.xx.\n\n"
      "Conversie succesvol.\n\n";
  const std::string mixed_success =
      "Oude V3.xx Main.Xx\thernoemd naar: MAINOLD.XX.\n"
      "Oude V3.xx programs.xx\thernoemd naar: PROGOLD.XX.\n"
      "Nieuwe V4.xx bestanden: Main.Xx en programs.xx.\n\n"
      "Conversie succesvol.\n\n";
  struct Case {
    const char* label;
    Files before;
    int exit_code;
    std::string output;
    Files after;  // empty: as before
  } cases[] = {
      {"a lower-case pair",
       {{"main.xx", FixtureMain()}, {"programs.xx", FixturePrograms()}},
       0, lower_success,
       {{"main.xx", ExpectedMainV4()}, {"programs.xx", ExpectedProgramsV4()},
        {"mainold.xx", FixtureMain()}, {"progold.xx", FixturePrograms()}}},
      {"a lower-case pair, a stale new file in upper case",
       {{"main.xx", FixtureMain()}, {"programs.xx", FixturePrograms()},
        {"PROG4.XX", "oud"}},
       0, lower_success,
       {{"main.xx", ExpectedMainV4()}, {"programs.xx", ExpectedProgramsV4()},
        {"mainold.xx", FixtureMain()}, {"progold.xx", FixturePrograms()}}},
      {"a pair in mixed case",
       {{"Main.Xx", FixtureMain()}, {"programs.xx", FixturePrograms()}},
       0, mixed_success,
       {{"Main.Xx", ExpectedMainV4()}, {"programs.xx", ExpectedProgramsV4()},
        {"MAINOLD.XX", FixtureMain()}, {"PROGOLD.XX", FixturePrograms()}}},
      {"an old file in lower case beside an upper-case pair",
       {{"MAIN.XX", FixtureMain()}, {"PROGRAMS.XX", FixturePrograms()},
        {"progold.xx", "eerder"}},
       1,
       "FOUT: Het bestand progold.xx bestaat al!\n"
       "      Is het van een eerdere conversie? Er is niets veranderd.\n\n" +
           kNotSuccessful,
       {}},
      {"MAIN.XX in two spellings",
       {{"MAIN.XX", FixtureMain()}, {"main.xx", FixtureMain()},
        {"PROGRAMS.XX", FixturePrograms()}},
       1,
       "FOUT: Er staan zowel MAIN.XX als main.xx in deze directory!\n"
       "      Welk bestand is bedoeld? Er is niets veranderd.\n\n" +
           kNotSuccessful,
       {}},
      {"PROGOLD.XX in two spellings",
       {{"main.xx", FixtureMain()}, {"programs.xx", FixturePrograms()},
        {"PROGOLD.XX", "a"}, {"progold.xx", "b"}},
       1,
       "FOUT: Er staan zowel PROGOLD.XX als progold.xx in deze directory!\n"
       "      Welk bestand is bedoeld? Er is niets veranderd.\n\n" +
           kNotSuccessful,
       {}},
  };
  for (const Case& c : cases) {
    for (const auto& [name, bytes] : Listing()) fs::remove(name);
    for (const auto& [name, bytes] : c.before) Write(name, bytes);
    RunResult run = RunDatconv();
    EXPECT_EQ(run.exit_code, c.exit_code) << c.label;
    EXPECT_EQ(run.output, kStart + c.output) << c.label;
    EXPECT_EQ(Listing(), c.after.empty() ? c.before : c.after) << c.label;
  }
}

// A lower-case pair whose swap was cut short is put back under its own
// names, and converted in lower case.
TEST_F(DatconvRun, InterruptedSwapOfALowerCasePairIsPutBackInLowerCase) {
  Write("main.xx", FixtureMain());
  Write("programs.xx", FixturePrograms());
  setenv("DATCONV_TEST_KILL_AFTER_RENAME", "2", 1);
  EXPECT_EQ(RunWithFaults().exit_code, -1);
  unsetenv("DATCONV_TEST_KILL_AFTER_RENAME");
  ASSERT_EQ(Listing().count("progold.xx"), 1u);
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            kStart +
                "Onderbroken conversie: mainold.xx en progold.xx zijn teruggezet naar\n"
                "      main.xx en programs.xx.\n\n"
                "Oude V3.xx main.xx\thernoemd naar: mainold.xx.\n"
                "Oude V3.xx programs.xx\thernoemd naar: progold.xx.\n"
                "Nieuwe V4.xx bestanden: main.xx en programs.xx.\n\n"
                "Conversie succesvol.\n\n");
  Files expected = {{"main.xx", ExpectedMainV4()}, {"programs.xx", ExpectedProgramsV4()},
                    {"mainold.xx", FixtureMain()}, {"progold.xx", FixturePrograms()}};
  EXPECT_EQ(Listing(), expected);
}

TEST_F(DatconvRun, BundledSampleConverts) {
  fs::copy_file(fs::path(SAMPLE_DIR) / "MAIN.XX", "MAIN.XX");
  fs::copy_file(fs::path(SAMPLE_DIR) / "PROGRAMS.XX", "PROGRAMS.XX");
  RunResult run = RunDatconv();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kStart + kSuccess);
  EXPECT_EQ(Read("MAINOLD.XX"), Read(fs::path(SAMPLE_DIR) / "MAIN.XX"));
  EXPECT_EQ(Read("PROGOLD.XX"), Read(fs::path(SAMPLE_DIR) / "PROGRAMS.XX"));
  EXPECT_EQ(fs::file_size("MAIN.XX"), 9u * 33);       // nine menus have a title
  EXPECT_EQ(fs::file_size("PROGRAMS.XX"), 22u * 128);  // 22 slots are used
}

TEST_F(DatconvRun, BundledSampleIsWhatItsGeneratorWrites) {
  ASSERT_TRUE(WriteV3Samples("."));
  EXPECT_EQ(Read("MAIN.XX"), Read(fs::path(SAMPLE_DIR) / "MAIN.XX"));
  EXPECT_EQ(Read("PROGRAMS.XX"), Read(fs::path(SAMPLE_DIR) / "PROGRAMS.XX"));
}

}  // namespace
