#include "datconv/records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each byte of the version 3 record holds its own offset, so every field
// shows where it was taken from.
TEST(Records, ProgramEntryV3FieldsComeFromTheirOffsets) {
  unsigned char bytes[kProgramEntryV3Size];
  for (int i = 0; i < kProgramEntryV3Size; ++i) bytes[i] = static_cast<unsigned char>(i);
  ProgramEntryV3 entry;
  DecodeProgramEntryV3(bytes, &entry);
  EXPECT_EQ(entry.name[0], 0);
  EXPECT_EQ(entry.name[29], 29);
  EXPECT_EQ(entry.directory[0], 30);
  EXPECT_EQ(entry.file_name[0], 65);
  EXPECT_EQ(entry.skipped_block[0], 77);
  EXPECT_EQ(entry.extra_text[0], 124);
  EXPECT_EQ(static_cast<unsigned char>(entry.caps_text[0]), 159);
  EXPECT_EQ(entry.flag_bytes[0], 167);
  EXPECT_EQ(entry.flag_bytes[2], 169);

  unsigned char again[kProgramEntryV3Size];
  EncodeProgramEntryV3(&entry, again);
  EXPECT_EQ(memcmp(bytes, again, sizeof bytes), 0);
}

TEST(Records, ProgramEntryV4WordsAreLowByteFirstAtTheirOffsets) {
  ProgramEntryV4 entry;
  memset(entry.name, 'n', sizeof entry.name);
  memset(entry.path, 'p', sizeof entry.path);
  memset(entry.extra_text, 'e', sizeof entry.extra_text);
  memset(entry.caps_text, 'c', sizeof entry.caps_text);
  entry.entry_word = 0x0102;
  entry.flags = 0x0304;
  entry.menu_number = 0x0506;
  unsigned char bytes[kProgramEntryV4Size];
  EncodeProgramEntryV4(&entry, bytes);
  EXPECT_EQ(bytes[30], 'n');
  EXPECT_EQ(bytes[31], 'p');
  EXPECT_EQ(bytes[76], 'p');
  EXPECT_EQ(bytes[77], 'e');
  EXPECT_EQ(bytes[112], 'e');
  EXPECT_EQ(bytes[113], 'c');
  EXPECT_EQ(bytes[121], 'c');
  const unsigned char words[] = {0x02, 0x01, 0x04, 0x03, 0x06, 0x05};
  EXPECT_EQ(memcmp(bytes + 122, words, sizeof words), 0);
}

TEST(Records, MenuTitleV4WordFollowsTheTitle) {
  MenuTitleV4 title;
  memset(title.title, 't', sizeof title.title);
  title.title_word = 0xA1B2;
  unsigned char bytes[kMenuTitleV4Size];
  EncodeMenuTitleV4(&title, bytes);
  EXPECT_EQ(bytes[30], 't');
  EXPECT_EQ(bytes[31], 0xB2);
  EXPECT_EQ(bytes[32], 0xA1);
}

}  // namespace
