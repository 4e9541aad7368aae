#include "datconv/conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

void SetText(char* field, size_t width, const std::string& text) {
  memset(field, ' ', width);
  memcpy(field, text.data(), std::min(text.size(), width));
}

ProgramEntryV3 MakeEntry(const std::string& name, const std::string& directory,
                         const std::string& file_name) {
  ProgramEntryV3 entry;
  SetText(entry.name, sizeof entry.name, name);
  SetText(entry.directory, sizeof entry.directory, directory);
  SetText(entry.file_name, sizeof entry.file_name, file_name);
  memset(entry.skipped_block, 'x', sizeof entry.skipped_block);
  SetText(entry.extra_text, sizeof entry.extra_text, "");
  SetText(entry.caps_text, sizeof entry.caps_text, "");
  memset(entry.flag_bytes, 0, sizeof entry.flag_bytes);
  return entry;
}

std::string Field(const char* field, size_t width) {
  return std::string(field, width);
}

// The text followed by NULs up to the field's width.
std::string NulFilled(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), '\0');
}

TEST(ConvertTitle, TrimsTheTitleAndSkipsEmptyOnes) {
  struct Case {
    std::string v3;
    bool gives_record;
    std::string title;
  } cases[] = {
      {"Hoofdmenu", true, "Hoofdmenu"},
      {"", false, ""},
      {"  Ingesprongen", true, "  Ingesprongen"},
      {"123456789012345678901234567890", true, "123456789012345678901234567890"},
  };
  for (const Case& c : cases) {
    MenuTitleV3 v3;
    SetText(v3.title, sizeof v3.title, c.v3);
    MenuTitleV4 v4;
    memset(&v4, 0x55, sizeof v4);
    EXPECT_EQ(ConvertTitle(&v3, &v4), c.gives_record) << c.v3;
    EXPECT_EQ(Field(v4.title, 31), NulFilled(c.title, 31)) << c.v3;
    EXPECT_EQ(v4.title_word, 0);
  }
}

TEST(ConvertEntry, JoinsDirectoryAndFileNameIntoAnUpperCasePath) {
  struct Case {
    const char* directory;
    const char* file_name;
    const char* path;
  } cases[] = {
      {"d:\\apps", "wp.exe", "D:\\APPS\\WP.EXE"},
      {"D:\\APPS\\", "wp.exe", "D:\\APPS\\WP.EXE"},  // no second backslash
      {"D:/APPS/", "wp.exe", "D:/APPS/\\WP.EXE"},     // only a backslash counts
      {"", "MENU.EXE", "\\MENU.EXE"},
      {"", "", "\\"},
      {"c:\\dos", "", "C:\\DOS\\"},
      {"c:\\caf\x82", "d\x81.exe", "C:\\CAF\x82\\D\x81.EXE"},
  };
  for (const Case& c : cases) {
    ProgramEntryV3 v3 = MakeEntry("Programma", c.directory, c.file_name);
    ProgramEntryV4 v4;
    ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
    EXPECT_EQ(Field(v4.path, 46), NulFilled(c.path, 46))
        << c.directory << " + " << c.file_name;
  }
}

TEST(ConvertEntry, CutsThePathAtFortyFiveCharacters) {
  const std::string file_name = "ABCDEFGH.EXE";  // 12 characters
  struct Case {
    std::string directory;
    std::string file_name;
    std::string path;
  } cases[] = {
      // 35 + 1 + 12 = 48: the directory, the backslash, 9 of the file name.
      {std::string(35, 'D'), file_name, std::string(35, 'D') + "\\ABCDEFGH."},
      // 32 + 1 + 12 = 45 exactly: nothing is cut.
      {std::string(32, 'D'), file_name, std::string(32, 'D') + "\\" + file_name},
      // A blank where the cut falls is removed with the cut.
      {std::string(35, 'D'), "ABCDEFGH IJK", std::string(35, 'D') + "\\ABCDEFGH"},
      // A directory ending in a backslash gets none added before the cut.
      {std::string(34, 'D') + "\\", file_name,
       std::string(34, 'D') + "\\ABCDEFGH.E"},
  };
  for (const Case& c : cases) {
    ProgramEntryV3 v3 = MakeEntry("Programma", c.directory, c.file_name);
    ProgramEntryV4 v4;
    ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
    EXPECT_EQ(Field(v4.path, 46), NulFilled(c.path, 46)) << c.directory;
  }
}

// Whatever the lengths, behind the joined text the path holds only NULs: no
// byte of a longer directory or of the record around it leaks in.
TEST(ConvertEntry, PathIsNulFilledForEveryDirectoryLength) {
  const char* file_names[] = {"", "A.B", "ABCDEFGH.EXE"};
  for (int length = 0; length <= 35; ++length) {
    for (const char* file_name : file_names) {
      ProgramEntryV3 v3 = MakeEntry("P", std::string(length, 'q'), file_name);
      ProgramEntryV4 v4;
      memset(&v4, 0x55, sizeof v4);
      ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
      std::string expected = std::string(length, 'Q');
      expected += "\\";
      expected += file_name;
      expected.resize(std::min<size_t>(expected.size(), 45));
      EXPECT_EQ(Field(v4.path, 46), NulFilled(expected, 46))
          << length << " + " << file_name;
    }
  }
}

TEST(ConvertEntry, TextFieldsKeepOrRaiseTheirCase) {
  ProgramEntryV3 v3 = MakeEntry("Kasboek  van mij", "c:\\k", "k.exe");
  SetText(v3.extra_text, sizeof v3.extra_text, "abc \x82t\t");
  SetText(v3.caps_text, sizeof v3.caps_text, "abc\x82");
  ProgramEntryV4 v4;
  ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
  EXPECT_EQ(Field(v4.name, 31), NulFilled("Kasboek  van mij", 31));
  EXPECT_EQ(Field(v4.extra_text, 36), NulFilled("abc \x82t\t", 36));
  EXPECT_EQ(Field(v4.caps_text, 9), NulFilled("ABC\x82", 9));
  EXPECT_EQ(v4.entry_word, 1);
}

TEST(ConvertEntry, FullWidthFieldsAreNotCut) {
  ProgramEntryV3 v3 = MakeEntry(std::string(30, 'n'), "", "");
  SetText(v3.extra_text, sizeof v3.extra_text, std::string(35, 'e'));
  SetText(v3.caps_text, sizeof v3.caps_text, std::string(8, 'c'));
  ProgramEntryV4 v4;
  ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
  EXPECT_EQ(Field(v4.name, 31), std::string(30, 'n') + '\0');
  EXPECT_EQ(Field(v4.extra_text, 36), std::string(35, 'e') + '\0');
  EXPECT_EQ(Field(v4.caps_text, 9), std::string(8, 'C') + '\0');
}

TEST(ConvertEntry, FlagBytesZeroAndTwoGiveBitsZeroAndOne) {
  struct Case {
    unsigned char bytes[3];
    uint16_t flags;
  } cases[] = {
      {{1, 1, 1}, 3}, {{0, 1, 0}, 0}, {{0, 0, 5}, 2},
      {{'J', 0, 0}, 1}, {{0xFF, 0xFF, 'n'}, 3}, {{0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    ProgramEntryV3 v3 = MakeEntry("P", "", "");
    memcpy(v3.flag_bytes, c.bytes, 3);
    ProgramEntryV4 v4;
    ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
    EXPECT_EQ(v4.flags, c.flags) << int(c.bytes[0]) << "," << int(c.bytes[1])
                                 << "," << int(c.bytes[2]);
  }
}

TEST(ConvertEntry, MenuNumberIsTheSlotDividedByTwenty) {
  const int cases[][2] = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {399, 19}};
  for (const auto& c : cases) {
    ProgramEntryV3 v3 = MakeEntry("P", "", "");
    ProgramEntryV4 v4;
    ASSERT_TRUE(ConvertEntry(&v3, c[0], &v4));
    EXPECT_EQ(v4.menu_number, c[1]) << "slot " << c[0];
  }
}

TEST(ConvertEntry, EmptyNameIsAFreeSlotWhateverElseIsFilled) {
  ProgramEntryV3 v3 = MakeEntry("", "c:\\apps", "wp.exe");
  v3.flag_bytes[0] = 1;
  ProgramEntryV4 v4;
  EXPECT_FALSE(ConvertEntry(&v3, 5, &v4));
}

// A NUL ends a field's text; the bytes behind it are carried over as they
// were, only blanks at the end of the text itself become NUL. In the path,
// which is rebuilt, everything behind the text is NUL.
TEST(ConvertEntry, NulInsideAFieldEndsItsText) {
  ProgramEntryV3 v3 = MakeEntry("", "", "");
  memcpy(v3.name, "Kas \0boek x", 11);
  memcpy(v3.directory, "c:\\ab\0cd", 8);
  memcpy(v3.file_name, "k.exe\0zz", 8);
  memcpy(v3.extra_text, "ab\0c  ", 6);
  memcpy(v3.caps_text, "ab \0cd", 6);
  ProgramEntryV4 v4;
  ASSERT_TRUE(ConvertEntry(&v3, 0, &v4));
  EXPECT_EQ(Field(v4.name, 31),
            std::string("Kas\0\0boek x", 11) + std::string(19, ' ') + '\0');
  EXPECT_EQ(Field(v4.path, 46), NulFilled("C:\\AB\\K.EXE", 46));
  EXPECT_EQ(Field(v4.extra_text, 36),
            std::string("ab\0c  ", 6) + std::string(29, ' ') + '\0');
  EXPECT_EQ(Field(v4.caps_text, 9), std::string("AB\0\0cd  \0", 9));

  MenuTitleV3 title;
  SetText(title.title, sizeof title.title, "");
  memcpy(title.title, "\0Menu", 5);
  MenuTitleV4 v4_title;
  EXPECT_FALSE(ConvertTitle(&title, &v4_title));  // empty text: no record
}

TEST(ConvertEntry, NothingCarriesOverFromThePreviousRecord) {
  ProgramEntryV3 long_entry = MakeEntry(std::string(30, 'L'), std::string(35, 'd'),
                                        "LANG.EXE");
  SetText(long_entry.extra_text, sizeof long_entry.extra_text, std::string(35, 'x'));
  ProgramEntryV3 short_entry = MakeEntry("K", "", "K");
  ProgramEntryV4 first;
  ProgramEntryV4 reused;
  ASSERT_TRUE(ConvertEntry(&short_entry, 3, &first));
  ASSERT_TRUE(ConvertEntry(&long_entry, 3, &reused));
  ASSERT_TRUE(ConvertEntry(&short_entry, 3, &reused));
  unsigned char first_bytes[kProgramEntryV4Size];
  unsigned char reused_bytes[kProgramEntryV4Size];
  EncodeProgramEntryV4(&first, first_bytes);
  EncodeProgramEntryV4(&reused, reused_bytes);
  EXPECT_EQ(memcmp(first_bytes, reused_bytes, sizeof first_bytes), 0);
}

}  // namespace
