// The records of the shell's data files in their version 3 and version 4
// layouts, and their byte-wise encoding.
//
// Version 3 ("MAIN.XX" 20 titles of 30 bytes, "PROGRAMS.XX" 400 entry slots
// of 170 bytes) has blank-filled text fields and three flag bytes. Version 4
// (titles of 33 bytes, entries of 128 bytes, only used records) has
// NUL-filled text fields whose last byte is always NUL, and 16-bit words
// stored low byte first. The structs hold the fields in their file widths;
// Decode/Encode move them to and from the file bytes field by field, so the
// structs' own layout in memory never matters.
#ifndef DATCONV_RECORDS_H
#define DATCONV_RECORDS_H

#include <cstdint>

enum {
  kMenuTitleV3Size = 30,
  kProgramEntryV3Size = 170,
  kMenuTitleV4Size = 33,
  kProgramEntryV4Size = 128,

  kMenuCount = 20,
  kSlotsPerMenu = 20,
  kSlotCount = kMenuCount * kSlotsPerMenu,

  // Version 3 files are recognised by these lengths alone.
  kMainV3Length = kMenuCount * kMenuTitleV3Size,
  kProgramsV3Length = kSlotCount * kProgramEntryV3Size
};

struct MenuTitleV3 {
  char title[30];
};

struct ProgramEntryV3 {
  char name[30];
  char directory[35];
  char file_name[12];
  unsigned char skipped_block[47];
  char extra_text[35];
  char caps_text[8];
  unsigned char flag_bytes[3];
};

struct MenuTitleV4 {
  char title[31];
  uint16_t title_word;
};

struct ProgramEntryV4 {
  char name[31];
  char path[46];
  char extra_text[36];
  char caps_text[9];
  uint16_t entry_word;
  uint16_t flags;
  uint16_t menu_number;
};

void DecodeMenuTitleV3(const unsigned char* bytes, MenuTitleV3* title);
void DecodeProgramEntryV3(const unsigned char* bytes, ProgramEntryV3* entry);

// The version 3 encoders serve the tools that make sample files.
void EncodeMenuTitleV3(const MenuTitleV3* title, unsigned char* bytes);
void EncodeProgramEntryV3(const ProgramEntryV3* entry, unsigned char* bytes);

void EncodeMenuTitleV4(const MenuTitleV4* title, unsigned char* bytes);
void EncodeProgramEntryV4(const ProgramEntryV4* entry, unsigned char* bytes);

#endif
