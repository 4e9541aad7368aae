// The Linux file services behind datconv and pixtak, on the real file
// system of a temporary directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_sync.h"
#include "platform/linux/rename_by_link.h"
#include "platform/locked_append.h"
#include "platform/regular_file.h"
#include "platform/rename_noreplace.h"

namespace fs = std::filesystem;

namespace {

class LinuxFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "linux-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string Path(const char* name) const { return (directory_ / name).string(); }

  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::string Read(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path directory_;
};

using RenameFunction = int (*)(const char*, const char*);

struct RenameVariant {
  const char* label;
  RenameFunction rename;
};

const RenameVariant kRenames[] = {{"RenameNoReplace", RenameNoReplace},
                                  {"RenameByLink", RenameByLink},
                                  {"RenameIfFree", RenameIfFree}};

TEST_F(LinuxFiles, RenameMovesTheFileToAFreeName) {
  for (const RenameVariant& variant : kRenames) {
    Write("a", "inhoud");
    EXPECT_EQ(variant.rename(Path("a").c_str(), Path("b").c_str()), 0) << variant.label;
    EXPECT_FALSE(fs::exists(Path("a"))) << variant.label;
    EXPECT_EQ(Read("b"), "inhoud") << variant.label;
    fs::remove(Path("b"));
  }
}

TEST_F(LinuxFiles, RenameNeverReplacesAnExistingName) {
  for (const RenameVariant& variant : kRenames) {
    Write("a", "nieuw");
    Write("b", "oud");
    EXPECT_EQ(variant.rename(Path("a").c_str(), Path("b").c_str()), -1) << variant.label;
    EXPECT_EQ(Read("a"), "nieuw") << variant.label;
    EXPECT_EQ(Read("b"), "oud") << variant.label;

    // A dangling link holds its name just as well.
    fs::remove(Path("b"));
    fs::create_symlink("nergens", Path("b"));
    EXPECT_EQ(variant.rename(Path("a").c_str(), Path("b").c_str()), -1) << variant.label;
    EXPECT_EQ(Read("a"), "nieuw") << variant.label;
    EXPECT_TRUE(fs::is_symlink(Path("b"))) << variant.label;
    fs::remove(Path("b"));
  }
}

TEST_F(LinuxFiles, RenameOfAMissingFileFails) {
  for (const RenameVariant& variant : kRenames) {
    EXPECT_EQ(variant.rename(Path("weg").c_str(), Path("b").c_str()), -1) << variant.label;
    EXPECT_FALSE(fs::exists(Path("b"))) << variant.label;
  }
}

TEST_F(LinuxFiles, SyncFileWritesTheBufferOut) {
  FILE* file = fopen(Path("a").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("gebufferd", file);
  EXPECT_EQ(SyncFile(file), 0);
  EXPECT_EQ(Read("a"), "gebufferd");  // on disk before the close
  fclose(file);
}

TEST_F(LinuxFiles, SyncFileReportsDataThatCannotBeWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no full device";
  FILE* file = fopen("/dev/full", "wb");
  ASSERT_NE(file, nullptr);
  fputs("past niet", file);
  EXPECT_EQ(SyncFile(file), -1);
  fclose(file);
}

TEST_F(LinuxFiles, SyncCurrentDirectorySucceedsInAWritableDirectory) {
  fs::path home = fs::current_path();
  fs::current_path(directory_);
  EXPECT_EQ(SyncCurrentDirectory(), 0);
  fs::current_path(home);
}

// The append holds an exclusive flock(2) lock from the open to the close,
// never empties what is there, and cuts back through its own handle.
TEST_F(LinuxFiles, AppendHoldsTheLockAndCutsBackThroughItsHandle) {
  Write("a", "0123456789");
  long length = -1;
  int handle = AppendOpen(Path("a").c_str(), &length);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(length, 10);
  int other = open(Path("a").c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the lock is not held";
  EXPECT_EQ(AppendWrite(handle, "abc", 3), 0);
  EXPECT_EQ(Read("a"), "0123456789abc");
  EXPECT_EQ(AppendCutBack(handle, 10), 0);
  EXPECT_EQ(AppendCutBack(handle, -1), -1);
  EXPECT_EQ(AppendWrite(handle, "de", 2), 0);
  EXPECT_EQ(AppendClose(handle), 0);
  EXPECT_EQ(Read("a"), "0123456789de");
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the close did not release the lock";
  close(other);

  handle = AppendOpen(Path("new").c_str(), &length);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(AppendClose(handle), 0);
  EXPECT_TRUE(fs::exists(Path("new")));
  EXPECT_EQ(AppendOpen(Path("no/such").c_str(), &length), -1);
}

// The check reads the file as the kernel holds it through the locked
// descriptor: a length or a byte other than the write's is found.
TEST_F(LinuxFiles, AppendCheckFindsWhatTheDiskDidNotKeep) {
  struct Case {
    const char* name;
    std::string appended;  // what reached the file behind "0123456789"
  } cases[] = {
      {"whole", "abcdef"},
      {"short", "abc"},
      {"longer", "abcdefg"},
      {"changed", "abcxef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("a", "0123456789");
    long length = -1;
    int handle = AppendOpen(Path("a").c_str(), &length);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(write(handle, c.appended.data(), c.appended.size()),
              static_cast<ssize_t>(c.appended.size()));
    EXPECT_EQ(AppendSync(handle), 0);
    int checked = handle;
    EXPECT_EQ(AppendCheck(&checked, Path("a").c_str(), length, "abcdef", 6),
              c.appended == "abcdef" ? 0 : -1);
    EXPECT_EQ(checked, handle) << "the locked descriptor was given up";
    EXPECT_EQ(AppendClose(handle), 0);
  }
}

// Whatever is not a regular file is refused at once by the open and the
// probe alike, a named pipe without a reader too; a link to a regular file
// is followed. The probe changes nothing: a missing file stays missing.
TEST_F(LinuxFiles, AppendTakesOnlyARegularFile) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  fs::create_directory(Path("folder"));
  for (const char* target : {"/dev/null", "/dev/full", "pipe", "folder"}) {
    SCOPED_TRACE(target);
    std::string path = target[0] == '/' ? target : Path(target);
    long length = -1;
    EXPECT_EQ(AppendOpen(path.c_str(), &length), -1);
    EXPECT_EQ(AppendProbe(path.c_str()), -1);
  }
  Write("file", "0123");
  fs::create_symlink(Path("file"), Path("link"));
  EXPECT_EQ(AppendProbe(Path("link").c_str()), 0);
  long length = -1;
  int handle = AppendOpen(Path("link").c_str(), &length);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(AppendClose(handle), 0);

  EXPECT_EQ(AppendProbe(Path("new").c_str()), 0);
  EXPECT_FALSE(fs::exists(Path("new")));
  EXPECT_EQ(AppendProbe(Path("no/such").c_str()), -1);
}

TEST_F(LinuxFiles, OnlyARegularFileOpensForReading) {
  Write("icon", "data");
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  fs::create_directory(Path("folder"));
  FILE* file = OpenRegularFile(Path("icon").c_str());
  ASSERT_NE(file, nullptr);
  char bytes[5] = {};
  EXPECT_EQ(fread(bytes, 1, 4, file), 4u);
  EXPECT_STREQ(bytes, "data");
  fclose(file);
  for (const std::string& path : {Path("pipe"), Path("folder"), std::string("/dev/null"),
                                 Path("missing")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(OpenRegularFile(path.c_str()), nullptr);
  }
}

// Small files are served from memory and large ones from the disk; both
// must seek as the disk does, for the reader of the icon file relies on a
// failed seek leaving the place where it was.
TEST_F(LinuxFiles, ARegularFileSeeksAsOnDisk) {
  for (long length : {6L, 9L * 1024 * 1024}) {
    SCOPED_TRACE(length);
    Write("file", "head");
    ASSERT_EQ(truncate(Path("file").c_str(), length - 2), 0);
    {
      FILE* end = fopen(Path("file").c_str(), "ab");
      ASSERT_NE(end, nullptr);
      fputs("ft", end);
      fclose(end);
    }
    FILE* file = OpenRegularFile(Path("file").c_str());
    ASSERT_NE(file, nullptr);
    char bytes[5] = {};
    ASSERT_EQ(fseek(file, -2, SEEK_END), 0);
    EXPECT_EQ(fread(bytes, 1, 4, file), 2u);
    EXPECT_STREQ(bytes, "ft");
    EXPECT_EQ(ftell(file), length);
    EXPECT_NE(fseek(file, -1, SEEK_SET), 0);
    ASSERT_EQ(fseek(file, 1, SEEK_SET), 0);
    EXPECT_NE(fseek(file, -2, SEEK_CUR), 0);
    EXPECT_EQ(ftell(file), 1);
    EXPECT_EQ(fread(bytes, 1, 3, file), 3u);
    EXPECT_EQ(std::string(bytes, 3), "ead");
    ASSERT_EQ(fseek(file, 0x7FFFFFFFL, SEEK_SET), 0);
    EXPECT_EQ(ftell(file), 0x7FFFFFFFL);
    EXPECT_EQ(fread(bytes, 1, 1, file), 0u);
    fclose(file);
  }
}

// A file held in memory is read as the stream reaches it, piece by piece:
// every byte must come from its own place however the reads and seeks
// cross the pieces, and a file that shrinks after the open ends where it
// now ends.
TEST_F(LinuxFiles, AHeldFileGivesEveryByteFromItsPlace) {
  std::string content(300 * 1024, '\0');
  for (size_t i = 0; i < content.size(); i++) content[i] = static_cast<char>((i * 7919) >> 5);
  Write("file", content);
  FILE* file = OpenRegularFile(Path("file").c_str());
  ASSERT_NE(file, nullptr);
  // The first read begins in the part the open held and reaches past it.
  const long places[][2] = {{4000, 9000}, {0, 10}, {65530, 20}, {250000, 50000}, {131072, 1},
                            {70000, 200000}, {307190, 100}};
  for (const auto& place : places) {
    SCOPED_TRACE(place[0]);
    std::string got(static_cast<size_t>(place[1]), '\0');
    ASSERT_EQ(fseek(file, place[0], SEEK_SET), 0);
    size_t want = std::min(static_cast<size_t>(place[1]), content.size() - place[0]);
    ASSERT_EQ(fread(&got[0], 1, got.size(), file), want);
    EXPECT_EQ(got.substr(0, want), content.substr(static_cast<size_t>(place[0]), want));
  }
  fclose(file);

  file = OpenRegularFile(Path("file").c_str());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(truncate(Path("file").c_str(), 100 * 1024), 0);
  char byte = 0;
  ASSERT_EQ(fseek(file, 200 * 1024, SEEK_SET), 0);
  EXPECT_EQ(fread(&byte, 1, 1, file), 0u);
  ASSERT_EQ(fseek(file, 100 * 1024 - 1, SEEK_SET), 0);
  EXPECT_EQ(fread(&byte, 1, 1, file), 1u);
  EXPECT_EQ(byte, content[100 * 1024 - 1]);
  fclose(file);
}

}  // namespace
