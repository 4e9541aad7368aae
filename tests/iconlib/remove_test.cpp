// remove: the records left byte for byte, the old library kept, the moves
// said; undone on every failure; and its replacement under the lock of the
// library's appends, which an append that waited for it must follow.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/file_replace.h"
#include "platform/locked_append.h"
#include "tests/iconlib/library_fixture.h"

namespace {

using Remove = LibraryDirectory;

std::string Without(int count, std::initializer_list<int> gone) {
  std::string library;
  for (int n = 1; n <= count; n++) {
    bool removed = false;
    for (int g : gone) removed = removed || g == n;
    if (!removed) library += TestRecord(n);
  }
  return library;
}

TEST_F(Remove, LeavesTheOtherRecordsAndSaysWhichMoveUp) {
  std::string library = TestLibrary(300);
  Write("ICONLIB.XX", library);
  RunResult run = Run({"remove", "150", "1", "300", "150", "151"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "Removed 4 records; the old library is kept as iconlib.bak.\n"
            "Records 2 to 149 move up by 1, to 1 to 148.\n"
            "Records 152 to 299 move up by 3, to 149 to 296.\n");
  EXPECT_EQ(Read("ICONLIB.XX"), Without(300, {1, 150, 151, 300}));
  EXPECT_EQ(Read("iconlib.bak"), library);
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(Remove, SmallLibraries) {
  const struct {
    int records;
    std::vector<std::string> numbers;
    std::string library;
    const char* moves;
  } cases[] = {
      {1, {"1"}, "", "Removed 1 record; the old library is kept as iconlib.bak.\nNo record moves.\n"},
      {5, {"5"}, Without(5, {5}),
       "Removed 1 record; the old library is kept as iconlib.bak.\nNo record moves.\n"},
      {5, {"2", "4"}, Without(5, {2, 4}),
       "Removed 2 records; the old library is kept as iconlib.bak.\n"
       "Record 3 moves up by 1, to 2.\nRecord 5 moves up by 2, to 3.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    Write("iconlib.xx", TestLibrary(c.records));
    Write("iconlib.bak", "an older backup");
    std::vector<std::string> args = {"remove", "iconlib.xx"};
    args.insert(args.end(), c.numbers.begin(), c.numbers.end());
    RunResult run = Run(args);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, c.moves);
    EXPECT_EQ(Read("iconlib.xx"), c.library);
    EXPECT_EQ(Read("iconlib.bak"), TestLibrary(c.records));
  }
}

TEST_F(Remove, RefusalsChangeNothing) {
  const struct {
    std::string library;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {TestLibrary(5), {"remove", "6"}, "No record 6: the icon library file has records 1 to 5.\n"},
      {TestLibrary(5), {"remove", "2", "0"},
       "No record 0: the icon library file has records 1 to 5.\n"},
      {TestLibrary(5), {"remove", "iconlib.xx", "3x"}, "Not a record number: 3x\n"},
      {TestLibrary(5), {"remove", "9999999999"},
       "No record 9999999999: the icon library file has records 1 to 5.\n"},
      {"", {"remove", "1"}, "No record 1: the icon library file has none.\n"},
      {TestLibrary(1) + "x", {"remove", "1"},
       "Cannot remove records from damaged icon library file; repair it first.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Write("iconlib.xx", c.library);
    RunResult run = Run(c.args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"iconlib.xx", c.library}}));
  }
}

TEST_F(Remove, FailuresOnTheWayLeaveTheLibraryAsItWas) {
  const struct {
    const char* fault;
    const char* message;
  } cases[] = {
      {"ICONLIB_TEST_FULL_DISK=iconlib.new",
       "Cannot write the new icon library file; the library is unchanged.\n"},
      {"ICONLIB_TEST_FAIL_SYNC=1",
       "Cannot write the new icon library file; the library is unchanged.\n"},
      {"ICONLIB_TEST_FAIL_REPLACE=1",
       "Cannot put the new icon library file in place; the library is unchanged.\n"},
  };
  std::string library = TestLibrary(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    Write("iconlib.xx", library);
    RunResult run = Run({"remove", "7", "8"}, {c.fault}, ICONLIB_FAULTS_BINARY);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"iconlib.xx", library}}));
  }
  // The same binary without a fault removes as the real one does.
  RunResult run = Run({"remove", "7", "8"}, {}, ICONLIB_FAULTS_BINARY);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(Read("iconlib.xx"), Without(300, {7, 8}));
}

TEST_F(Remove, WaitsForTheLibrarysLock) {
  Write("iconlib.xx", TestLibrary(3));
  // Close-on-exec: a copy in the tool would hold the lock for it.
  int held = open((dir_ / "iconlib.xx").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::atomic<bool> done{false};
  RunResult run;
  std::thread remover([&] {
    run = Run({"remove", "2"});
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done);
  EXPECT_EQ(Read("iconlib.xx"), TestLibrary(3));
  close(held);
  remover.join();
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(Read("iconlib.xx"), Without(3, {2}));
}

// An append that waited while the library was replaced under the lock
// goes into the new library, not into the kept one.
TEST_F(Remove, AppendThatWaitedFollowsTheReplacement) {
  std::string library = (dir_ / "iconlib.xx").string();
  std::string fresh = (dir_ / "iconlib.new").string();
  std::string kept = (dir_ / "iconlib.bak").string();
  Write("iconlib.xx", TestLibrary(3));
  Write("iconlib.new", TestLibrary(2));
  long length = -1;
  int replacer = AppendOpen(library.c_str(), &length);
  ASSERT_GE(replacer, 0);
  long appended_length = -1;
  std::thread appender([&] {
    int handle = AppendOpen(library.c_str(), &appended_length);
    ASSERT_GE(handle, 0);
    std::string record = TestRecord(9);
    EXPECT_EQ(AppendWrite(handle, record.data(), record.size()), 0);
    AppendClose(handle);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(ReplaceFileKeepingOld(fresh.c_str(), library.c_str(), kept.c_str()), 0);
  AppendClose(replacer);
  appender.join();
  EXPECT_EQ(appended_length, 2 * 1028);
  EXPECT_EQ(Read("iconlib.xx"), TestLibrary(2) + TestRecord(9));
  EXPECT_EQ(Read("iconlib.bak"), TestLibrary(3));
}

}  // namespace
