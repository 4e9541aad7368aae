// Field-by-field encoding of the data file records; see records.h.
#include "datconv/records.h"

#include <cstring>

// Splits the value by arithmetic, so the low byte comes first whatever the byte order of the
// machine: 0x0123 is stored as 23 01.
static void PutWord(unsigned char* bytes, uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value & 0xFF);
  bytes[1] = static_cast<unsigned char>(value >> 8);
}

// Copies one field of `width` bytes out of the record and moves the cursor
// past it.
static void TakeField(const unsigned char** cursor, void* field, int width) {
  memcpy(field, *cursor, static_cast<size_t>(width));
  *cursor += width;
}

// The mirror of TakeField: since each call moves the cursor on, the order of calls in an encoder
// is the field order of the record.
static void PutField(unsigned char** cursor, const void* field, int width) {
  memcpy(*cursor, field, static_cast<size_t>(width));
  *cursor += width;
}

static void PutWordField(unsigned char** cursor, uint16_t value) {
  PutWord(*cursor, value);
  *cursor += 2;
}

void DecodeMenuTitleV3(const unsigned char* bytes, MenuTitleV3* title) {
  TakeField(&bytes, title->title, 30);
}

// The widths must add up to the slot's 170 bytes: 30 + 35 + 12 + 47 + 35 + 8 + 3. No NUL is added,
// so a field that fills its width is not a C string.
void DecodeProgramEntryV3(const unsigned char* bytes, ProgramEntryV3* entry) {
  TakeField(&bytes, entry->name, 30);
  TakeField(&bytes, entry->directory, 35);
  TakeField(&bytes, entry->file_name, 12);
  TakeField(&bytes, entry->skipped_block, 47);
  TakeField(&bytes, entry->extra_text, 35);
  TakeField(&bytes, entry->caps_text, 8);
  TakeField(&bytes, entry->flag_bytes, 3);
}

void EncodeMenuTitleV3(const MenuTitleV3* title, unsigned char* bytes) {
  PutField(&bytes, title->title, 30);
}

void EncodeProgramEntryV3(const ProgramEntryV3* entry, unsigned char* bytes) {
  PutField(&bytes, entry->name, 30);
  PutField(&bytes, entry->directory, 35);
  PutField(&bytes, entry->file_name, 12);
  PutField(&bytes, entry->skipped_block, 47);
  PutField(&bytes, entry->extra_text, 35);
  PutField(&bytes, entry->caps_text, 8);
  PutField(&bytes, entry->flag_bytes, 3);
}

void EncodeMenuTitleV4(const MenuTitleV4* title, unsigned char* bytes) {
  PutField(&bytes, title->title, 31);
  PutWordField(&bytes, title->title_word);
}

// Four texts of 31 + 46 + 36 + 9 bytes and three words make 128. Texts go out at full width, bytes
// after the first NUL included, so the caller must have filled the fields to their ends.
void EncodeProgramEntryV4(const ProgramEntryV4* entry, unsigned char* bytes) {
  PutField(&bytes, entry->name, 31);
  PutField(&bytes, entry->path, 46);
  PutField(&bytes, entry->extra_text, 36);
  PutField(&bytes, entry->caps_text, 9);
  PutWordField(&bytes, entry->entry_word);
  PutWordField(&bytes, entry->flags);
  PutWordField(&bytes, entry->menu_number);
}
