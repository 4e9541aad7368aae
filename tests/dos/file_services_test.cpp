// The DOS file services datconv and pixtak rely on, over the fake DOS: new
// files that never write through an existing one, the commit call on old
// DOS versions, the length that stands for a file's identity, the append
// and its cut back, and devices refused as files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"
#include "platform/file_identity.h"
#include "platform/file_sync.h"
#include "platform/fresh_file.h"
#include "platform/locked_append.h"
#include "platform/regular_file.h"
#include "tests/dos/fake_dos_calls.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

// The runtime's own stream functions, under the names the tools use.
FILE* Open(const char* name, const char* mode) { return FileOfStream(StreamOpen(name, mode)); }
size_t Write(const char* text, size_t length, FILE* file) {
  return StreamWrite(text, 1, length, StreamOfFile(file));
}
int Close(FILE* file) { return StreamClose(StreamOfFile(file)); }

class DosFileServices : public ::testing::Test {
 protected:
  void SetUp() override { ResetFakeDos(); }
  void TearDown() override { StreamCloseAll(); }
  FakeDos& dos() { return TheFakeDos(); }
};

TEST_F(DosFileServices, ExclusiveModeCreatesOnlyWhatIsNotThere) {
  dos().files["OLD.XX"] = Bytes("keep");
  EXPECT_EQ(Open("OLD.XX", "wbx"), nullptr);
  EXPECT_EQ(dos().files["OLD.XX"], Bytes("keep"));
  FILE* made = Open("NEW.XX", "wbx");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(Write("abc", 3, made), 3u);
  ASSERT_EQ(Close(made), 0);
  EXPECT_EQ(dos().files["NEW.XX"], Bytes("abc"));
}

TEST_F(DosFileServices, FreshFileReplacesWhatWasLeftUnderTheName) {
  dos().files["MAIN4.XX"] = Bytes("left from before");
  FILE* fresh = CreateFreshFile("MAIN4.XX");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(dos().files["MAIN4.XX"].empty());
  ASSERT_EQ(Write("new", 3, fresh), 3u);
  ASSERT_EQ(Close(fresh), 0);
  EXPECT_EQ(dos().files["MAIN4.XX"], Bytes("new"));
}

// Error 1 comes from a DOS that lacks the call: the data is still written.
TEST_F(DosFileServices, CommitUnknownToDosIsNoFailure) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {5, -1}, {6, -1}};
  for (const auto& [error, result] : cases) {
    FILE* out = Open("F.XX", "wb");
    ASSERT_NE(out, nullptr);
    Write("data", 4, out);
    dos().commit_error = error;
    EXPECT_EQ(SyncFile(out), result) << "error " << error;
    EXPECT_EQ(dos().files["F.XX"], Bytes("data")) << "error " << error;
    Close(out);
  }
  EXPECT_EQ(dos().commit_calls, 4);
}

TEST_F(DosFileServices, NameHoldsTheFileOfTheLengthWritten) {
  FILE* out = Open("MAIN4.XX", "wb");
  ASSERT_NE(out, nullptr);
  Write("0123456789", 10, out);
  FileIdentity identity;
  ASSERT_EQ(IdentifyFile(out, &identity), 0);
  // The stream goes on where it was.
  Write("ab", 2, out);
  ASSERT_EQ(Close(out), 0);
  EXPECT_EQ(dos().files["MAIN4.XX"], Bytes("0123456789ab"));
  EXPECT_FALSE(NameHoldsFile("MAIN4.XX", &identity));
  dos().files["MAIN4.XX"] = Bytes("9876543210");
  EXPECT_TRUE(NameHoldsFile("MAIN4.XX", &identity));
  EXPECT_FALSE(NameHoldsFile("MAIN.XX", &identity));
}

// A write cut short by a full disk is taken off again through the handle,
// by a write of no bytes at the former end; an existing file that will not
// open is never emptied.
TEST_F(DosFileServices, AppendCutsAShortWriteBackThroughItsHandle) {
  dos().files["LIB.XX"] = Bytes("0123456789");
  long length = -1;
  int handle = AppendOpen("LIB.XX", &length);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(length, 10);
  dos().disk_room = 3;
  EXPECT_EQ(AppendWrite(handle, "abcdef", 6), -1);
  EXPECT_EQ(dos().files["LIB.XX"], Bytes("0123456789abc"));
  EXPECT_EQ(AppendCutBack(handle, 10), 0);
  dos().disk_room = -1;
  EXPECT_EQ(AppendWrite(handle, "de", 2), 0);
  EXPECT_EQ(AppendClose(handle), 0);
  EXPECT_EQ(dos().files["LIB.XX"], Bytes("0123456789de"));

  dos().files["LOCKED.XX"] = Bytes("keep");
  dos().unopenable.insert("LOCKED.XX");
  EXPECT_EQ(AppendOpen("LOCKED.XX", &length), -1);
  EXPECT_EQ(dos().files["LOCKED.XX"], Bytes("keep"));
  handle = AppendOpen("NEW.XX", &length);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(AppendClose(handle), 0);
  EXPECT_EQ(dos().open_handles, 0);
}

// After the commit the file is opened afresh, as only that shows what an
// emulator's host folder took; a file shorter or other than the write is
// found, and cut back through the new handle.
TEST_F(DosFileServices, AppendCheckOpensTheFileAgainAndFindsWhatWasDropped) {
  struct Case {
    const char* name;
    const char* on_disk;  // the file after the write, as the disk kept it
    int check;
  } cases[] = {
      {"whole", "0123456789abcdef", 0},
      {"dropped at the close", "0123456789abc", -1},
      {"other bytes", "0123456789abXdef", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFakeDos();
    dos().files["LIB.XX"] = Bytes("0123456789");
    long length = -1;
    int handle = AppendOpen("LIB.XX", &length);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(AppendWrite(handle, "abcdef", 6), 0);
    EXPECT_EQ(AppendSync(handle), 0);
    EXPECT_EQ(dos().commit_calls, 1);
    dos().files["LIB.XX"] = Bytes(c.on_disk);
    int checked = handle;
    EXPECT_EQ(AppendCheck(&checked, "LIB.XX", length, "abcdef", 6), c.check);
    ASSERT_GE(checked, 0);
    EXPECT_EQ(dos().open_handles, 1) << "the first handle was not closed";
    if (c.check != 0) {
      EXPECT_EQ(AppendCutBack(checked, length), 0);
    }
    EXPECT_EQ(AppendClose(checked), 0);
    EXPECT_EQ(dos().files["LIB.XX"], Bytes(c.check == 0 ? c.on_disk : "0123456789"));
  }
  // A DOS without the commit call still appends; another error fails.
  long length = -1;
  int handle = AppendOpen("LIB.XX", &length);
  ASSERT_GE(handle, 0);
  dos().commit_error = kDosInvalidFunction;
  EXPECT_EQ(AppendSync(handle), 0);
  dos().commit_error = 5;
  EXPECT_EQ(AppendSync(handle), -1);
  EXPECT_EQ(AppendClose(handle), 0);
}

// A device name is refused by the open and the probe before a byte goes to
// it. The probe leaves a file as it is, refuses one that will not open,
// and for a missing one makes sure the drive takes a new file, which it
// deletes again.
TEST_F(DosFileServices, AppendRefusesDevicesAndTheProbeChangesNothing) {
  dos().devices = {"NUL", "ICONLIB.XX"};
  long length = -1;
  EXPECT_EQ(AppendOpen("NUL", &length), -1);
  EXPECT_EQ(AppendOpen("ICONLIB.XX", &length), -1);
  EXPECT_EQ(AppendProbe("ICONLIB.XX"), -1);
  EXPECT_EQ(dos().open_handles, 0);
  EXPECT_TRUE(dos().files.empty());

  dos().devices.clear();
  dos().files["LIB.XX"] = Bytes("keep");
  EXPECT_EQ(AppendProbe("LIB.XX"), 0);
  dos().unopenable.insert("LIB.XX");
  EXPECT_EQ(AppendProbe("LIB.XX"), -1);
  EXPECT_EQ(dos().files["LIB.XX"], Bytes("keep"));
  EXPECT_EQ(AppendProbe("NEW.XX"), 0);
  EXPECT_EQ(dos().files.count("NEW.XX"), 0u);
  EXPECT_EQ(dos().open_handles, 0);
}

TEST_F(DosFileServices, DeviceNamesAreNoRegularFiles) {
  dos().devices = {"NUL", "CON"};
  dos().files["APP.ICO"] = Bytes("icon");
  EXPECT_EQ(OpenRegularFile("NUL"), nullptr);
  EXPECT_EQ(OpenRegularFile("CON"), nullptr);
  EXPECT_EQ(OpenRegularFile("NONE.ICO"), nullptr);
  EXPECT_EQ(dos().open_handles, 0);
  FILE* icon = OpenRegularFile("APP.ICO");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Close(icon), 0);
}

}  // namespace
