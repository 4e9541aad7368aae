#include "platform/option_syntax.h"

#include <cstring>

static char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsOptionArgument(const char* argument) { return argument[0] == '/'; }

bool IsOptionNamed(const char* argument, char letter, const char* long_name) {
  (void)long_name;
  return argument[0] == '/' && UpperCase(argument[1]) == UpperCase(letter) &&
         argument[2] == '\0';
}

void SpellOption(char letter, const char* long_name, bool with_long_name, char* out,
                 size_t size) {
  (void)long_name;
  (void)with_long_name;
  if (size < 3) return;
  out[0] = '/';
  out[1] = UpperCase(letter);
  out[2] = '\0';
}

void SpellCommand(const char* dos_name, char* out, size_t size) {
  size_t length = strlen(dos_name);
  if (size == 0) return;
  if (length >= size) length = size - 1;
  memcpy(out, dos_name, length);
  out[length] = '\0';
}
