// Names looked up without regard to case in a directory made for each case.
#include "platform/name_case.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class NameCaseTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeDirectory(); }
  void TearDown() override { RemoveDirectory(); }
  void MakeDirectory() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/name-case-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name.data();
  }
  void RemoveDirectory() {
    for (const std::string& file : made_) unlink(file.c_str());
    made_.clear();
    rmdir(dir_.c_str());
  }
  void Make(const std::string& name) {
    std::string path = dir_ + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    made_.push_back(path);
  }
  std::string dir_;
  std::vector<std::string> made_;
};

struct Case {
  const char* on_disk[3];
  const char* asked;
  NameSpelling result;
  const char* resolved;
  const char* other;
};

TEST_F(NameCaseTest, FindsTheSpellingOnDiskAndRefusesTwo) {
  const Case cases[] = {
      {{nullptr}, "iconlib.xx", NameSpelling::kFound, "iconlib.xx", ""},
      {{"iconlib.xx"}, "iconlib.xx", NameSpelling::kFound, "iconlib.xx", ""},
      {{"ICONLIB.XX"}, "iconlib.xx", NameSpelling::kFound, "ICONLIB.XX", ""},
      {{"Main.Xx", "PROGRAMS.XX"}, "MAIN.XX", NameSpelling::kFound, "Main.Xx", ""},
      {{"MAIN.XX", "main.xx"}, "MAIN.XX", NameSpelling::kTwoSpellings, "MAIN.XX", "main.xx"},
      {{"main.xx", "MAIN.XX"}, "MAIN.XX", NameSpelling::kTwoSpellings, "MAIN.XX", "main.xx"},
      {{"iconlib.xx.bak"}, "iconlib.xx", NameSpelling::kFound, "iconlib.xx", ""},
  };
  for (const Case& c : cases) {
    RemoveDirectory();
    MakeDirectory();
    for (const char* name : c.on_disk) {
      if (name != nullptr) Make(name);
    }
    char resolved[512];
    char other[512];
    std::string asked = dir_ + "/" + c.asked;
    SCOPED_TRACE(c.asked);
    ASSERT_EQ(ResolveNameAnyCase(asked.c_str(), resolved, sizeof resolved, other, sizeof other),
              c.result);
    EXPECT_EQ(std::string(resolved), dir_ + "/" + c.resolved);
    EXPECT_EQ(std::string(other), *c.other == '\0' ? std::string() : dir_ + "/" + c.other);
  }
}

TEST_F(NameCaseTest, ThreeSpellingsWithoutTheExactOneAreRefused) {
  Make("Iconlib.xx");
  Make("ICONLIB.XX");
  char resolved[512];
  char other[512];
  std::string asked = dir_ + "/iconlib.xx";
  EXPECT_EQ(ResolveNameAnyCase(asked.c_str(), resolved, sizeof resolved, other, sizeof other),
            NameSpelling::kTwoSpellings);
  EXPECT_NE(std::string(resolved), std::string(other));
}

TEST_F(NameCaseTest, NameInTheCurrentDirectoryAndTooSmallBuffers) {
  Make("PROGRAMS.XX");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  char resolved[32];
  char other[32];
  NameSpelling found = ResolveNameAnyCase("programs.xx", resolved, sizeof resolved, other,
                                          sizeof other);
  char tiny[4];
  NameSpelling cramped = ResolveNameAnyCase("programs.xx", tiny, sizeof tiny, other, sizeof other);
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(found, NameSpelling::kFound);
  EXPECT_STREQ(resolved, "PROGRAMS.XX");
  EXPECT_EQ(cramped, NameSpelling::kTooLong);
}

}  // namespace
