// The library's append as pixtak drives it, seen through the stand-in of
// tests/pixtak/append_stand_in.h: when the sync comes, and what happens to
// a record the disk did not keep whole although every call reported
// success.
#include "pixtak/icon_record.h"
#include "tests/pixtak/append_stand_in.h"
#include "tests/pixtak/icon_writer.h"
#include "tests/pixtak/import_fixture.h"
#include "tests/support/scripted_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kLibrary[] = "iconlib.xx";

class AppendOrderTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    TheAppendStandIn() = AppendStandIn();
  }
  // Two 32x32 images of different colours, answered with keys.
  int RunTwoImages(const std::string& keys) {
    TestImage first = MakeImage(32, 32, 4);
    TestImage second = MakeImage(32, 32, 4);
    second.colours = {TestColour{255, 0, 0}};
    EXPECT_TRUE(WriteFileBytes("test.ico", WriteIcon({first, second})));
    return RunPixtak({"pixtak", "test.ico"}, keys, &out_,
                     [] { TheAppendStandIn().calls.push_back("key read"); });
  }
  std::string out_;
};

// An accepted record is on the disk before the next question is shown.
TEST_F(AppendOrderTest, EachRecordIsSyncedAndCheckedBeforeTheNextQuestion) {
  EXPECT_EQ(RunTwoImages("yy"), 0);
  const std::vector<std::string> one_append = {"open", "write", "sync", "check", "close"};
  std::vector<std::string> expected = {"probe", "key read"};
  expected.insert(expected.end(), one_append.begin(), one_append.end());
  expected.push_back("key read");
  expected.insert(expected.end(), one_append.begin(), one_append.end());
  EXPECT_EQ(TheAppendStandIn().calls, expected);
  EXPECT_EQ(ReadFileBytes(kLibrary).size(), 2u * kIconRecordBytes);
}

// A write that reported every byte written while the file took fewer, or
// other bytes, or a sync that failed: the file is cut back to the records
// before, and the import ends as after a failed write, the second image
// not shown.
TEST_F(AppendOrderTest, RecordNotKeptWholeIsCutBackAndEndsTheImport) {
  struct Case {
    const char* name;
    long keep_bytes;
    long changed_byte;
    bool fail_sync;
  } cases[] = {
      {"part of the record kept", 500, -1, false},
      {"nothing kept", 0, -1, false},
      {"a byte changed", -1, 700, false},
      {"the sync failed", -1, -1, true},
  };
  const std::vector<uint8_t> earlier(kIconRecordBytes, 0xAB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileBytes(kLibrary, earlier));
    TheAppendStandIn() = AppendStandIn();
    TheAppendStandIn().keep_bytes = c.keep_bytes;
    TheAppendStandIn().changed_byte = c.changed_byte;
    TheAppendStandIn().fail_sync = c.fail_sync;
    EXPECT_EQ(RunTwoImages("yyk"), 1);
    EXPECT_EQ(out_, "Cannot write icon library file.");
    EXPECT_EQ(ScriptedConsoleRemaining(), 1u) << "the second image was shown";
    EXPECT_EQ(ReadFileBytes(kLibrary), earlier);
    const std::vector<std::string>& calls = TheAppendStandIn().calls;
    // The last key read is "Press any key...".
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"cut back", "close", "key read"}));
  }
}

}  // namespace
