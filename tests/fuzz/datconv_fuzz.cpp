// Fuzzes datconv's conversion rules on arbitrary version 3 data: the input,
// repeated to length when it is shorter, stands for the 600 bytes of
// "MAIN.XX" followed by the 68000 of "PROGRAMS.XX". Every title and slot is
// decoded, converted and encoded as the conversion run does it, giving the
// bytes of "MAIN4.XX" and "PROG4.XX".
//
// Every record written must end each text field in NUL; a path holds at
// most 45 characters, upper case, without trailing blanks, NUL-filled
// behind them; the words are 0 for a title and 1 for an entry, the flags
// two bits, the menu number 0 to 19 and at most 20 entries to a menu, in
// slot order; a record read back field by field gives the fields it was
// built from; and the bytes follow from the version 3 record alone, not
// from what the version 4 record held before.
#include "datconv/conversion.h"
#include "datconv/records.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdint>
#include <cstring>

namespace {

enum { kInputBytes = kMainV3Length + kProgramsV3Length, kPathField = 46 };

unsigned char g_v3[kInputBytes];

[[noreturn]] void Fail(const char* what, long value) { FuzzFail("datconv fuzz", what, value); }

uint16_t Word(const unsigned char* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A text field of a written record: NUL in its last byte; returns its text
// length.
size_t CheckTextField(const unsigned char* field, int width, const char* name) {
  if (field[width - 1] != '\0') Fail(name, field[width - 1]);
  return strlen(reinterpret_cast<const char*>(field));
}

bool HasLowerCase(const unsigned char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') return true;
  return false;
}

void CheckPath(const unsigned char* path) {
  size_t length = CheckTextField(path, kPathField, "path not ending in NUL");
  if (length > 45) Fail("path longer than 45", static_cast<long>(length));
  if (length > 0 && path[length - 1] == ' ') Fail("path ends in a blank", static_cast<long>(length));
  if (HasLowerCase(path, length)) Fail("path not upper case", 0);
  for (size_t i = length; i < kPathField; ++i)
    if (path[i] != '\0') Fail("path not NUL-filled at", static_cast<long>(i));
}

// Converts into records filled with two different bytes first: anything
// of the earlier contents that reaches the file shows as a difference.
template <typename V3, typename V4, typename Convert, typename Encode>
bool ConvertTwice(const V3& v3, Convert convert, Encode encode, V4* v4, unsigned char* bytes,
                  size_t size) {
  V4 other;
  memset(v4, 0x00, sizeof *v4);
  memset(&other, 0xFF, sizeof other);
  bool written = convert(&v3, v4);
  if (convert(&v3, &other) != written) Fail("conversion depends on the old record", 0);
  unsigned char other_bytes[kProgramEntryV4Size];
  encode(v4, bytes);
  encode(&other, other_bytes);
  if (memcmp(bytes, other_bytes, size) != 0) Fail("record bytes depend on the old record", 0);
  return written;
}

void CheckTitles(void) {
  for (int menu = 0; menu < kMenuCount; ++menu) {
    MenuTitleV3 v3;
    DecodeMenuTitleV3(g_v3 + menu * kMenuTitleV3Size, &v3);
    MenuTitleV4 v4;
    unsigned char bytes[kMenuTitleV4Size];
    if (!ConvertTwice(v3, ConvertTitle, EncodeMenuTitleV4, &v4, bytes, sizeof bytes)) continue;
    size_t length = CheckTextField(bytes, 31, "title not ending in NUL");
    if (length == 0) Fail("empty title written for menu", menu);
    if (memcmp(bytes, v4.title, 31) != 0) Fail("title read back differs, menu", menu);
    if (Word(bytes + 31) != 0 || v4.title_word != 0) Fail("title word not 0, menu", menu);
  }
}

void CheckEntryReadBack(const ProgramEntryV4& v4, const unsigned char* bytes, int slot) {
  if (memcmp(bytes, v4.name, 31) != 0 || memcmp(bytes + 31, v4.path, 46) != 0 ||
      memcmp(bytes + 77, v4.extra_text, 36) != 0 || memcmp(bytes + 113, v4.caps_text, 9) != 0)
    Fail("entry text read back differs, slot", slot);
  if (Word(bytes + 122) != v4.entry_word || Word(bytes + 124) != v4.flags ||
      Word(bytes + 126) != v4.menu_number)
    Fail("entry word read back differs, slot", slot);
}

void CheckEntries(void) {
  const unsigned char* programs = g_v3 + kMainV3Length;
  int per_menu[kMenuCount] = {0};
  int last_menu = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ProgramEntryV3 v3;
    DecodeProgramEntryV3(programs + slot * kProgramEntryV3Size, &v3);
    ProgramEntryV4 v4;
    unsigned char bytes[kProgramEntryV4Size];
    auto convert = [slot](const ProgramEntryV3* from, ProgramEntryV4* to) {
      return ConvertEntry(from, slot, to);
    };
    if (!ConvertTwice(v3, convert, EncodeProgramEntryV4, &v4, bytes, sizeof bytes)) continue;
    if (CheckTextField(bytes, 31, "name not ending in NUL") == 0) Fail("entry without a name, slot", slot);
    CheckPath(bytes + 31);
    CheckTextField(bytes + 77, 36, "extra text not ending in NUL");
    size_t caps = CheckTextField(bytes + 113, 9, "capitals text not ending in NUL");
    if (HasLowerCase(bytes + 113, caps)) Fail("capitals text not upper case, slot", slot);
    if (Word(bytes + 122) != 1) Fail("entry word not 1, slot", slot);
    if (Word(bytes + 124) > 3) Fail("flags beyond two bits, slot", slot);
    int menu = Word(bytes + 126);
    if (menu < last_menu || menu >= kMenuCount) Fail("menu number out of order or range", menu);
    if (++per_menu[menu] > kSlotsPerMenu) Fail("more than 20 entries in menu", menu);
    last_menu = menu;
    CheckEntryReadBack(v4, bytes, slot);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  for (size_t at = 0; at < kInputBytes; at += size) {
    size_t part = kInputBytes - at < size ? kInputBytes - at : size;
    memcpy(g_v3 + at, data, part);
  }
  CheckTitles();
  CheckEntries();
  return 0;
}
