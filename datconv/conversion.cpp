// The version 3 to version 4 building rules.
//
// A text field is copied whole into the one byte wider version 4 field, the
// last byte set to NUL, and then trimmed as a NUL-terminated text. So a NUL
// inside a version 3 field ends the text there, and the bytes behind it are
// carried over as they were; only the path is rebuilt and NUL-filled.
#include "datconv/conversion.h"

#include <cstring>

#include "datconv/text_rules.h"

enum { kDirectoryWidth = 35, kFileNameWidth = 12 };

static void CopyTextField(char* field, int field_width, const char* v3_text) {
  memcpy(field, v3_text, static_cast<size_t>(field_width - 1));
  field[field_width - 1] = '\0';
  TrimTrailingBlanks(field);
}

// Directory, a backslash unless the directory already ends in one, and the
// file name.
bool JoinPath(const ProgramEntryV3* v3, char* joined) {
  CopyTextField(joined, kDirectoryWidth + 1, v3->directory);
  size_t length = strlen(joined);
  if (length == 0 || joined[length - 1] != '\\') {
    joined[length] = '\\';
    joined[length + 1] = '\0';
  }

  char file_name[kFileNameWidth + 1];
  CopyTextField(file_name, kFileNameWidth + 1, v3->file_name);
  strcat(joined, file_name);
  return strlen(joined) > kPathTextMax;
}

// The joined path cut to 45 characters, trimmed again, upper-cased,
// NUL-filled.
static void BuildPath(const ProgramEntryV3* v3, char* path) {
  char joined[kJoinedPathRoom];
  if (JoinPath(v3, joined)) joined[kPathTextMax] = '\0';
  TrimTrailingBlanks(joined);
  ToUpperCase(joined);

  memset(path, 0, kPathTextMax + 1);
  memcpy(path, joined, strlen(joined));
}

bool ConvertTitle(const MenuTitleV3* v3, MenuTitleV4* v4) {
  CopyTextField(v4->title, sizeof v4->title, v3->title);
  v4->title_word = 0;
  return v4->title[0] != '\0';
}

bool ConvertEntry(const ProgramEntryV3* v3, int slot, ProgramEntryV4* v4) {
  CopyTextField(v4->name, sizeof v4->name, v3->name);
  BuildPath(v3, v4->path);
  CopyTextField(v4->extra_text, sizeof v4->extra_text, v3->extra_text);
  CopyTextField(v4->caps_text, sizeof v4->caps_text, v3->caps_text);
  ToUpperCase(v4->caps_text);
  v4->entry_word = 1;
  v4->flags = 0;
  if (v3->flag_bytes[0] != 0) v4->flags |= 1;
  if (v3->flag_bytes[2] != 0) v4->flags |= 2;
  v4->menu_number = static_cast<uint16_t>(slot / kSlotsPerMenu);
  return v4->name[0] != '\0';
}
