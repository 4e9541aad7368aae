#include "platform/option_syntax.h"

#include <cstdio>
#include <cstring>

bool IsOptionArgument(const char* argument) { return argument[0] == '-'; }

bool IsOptionNamed(const char* argument, char letter, const char* long_name) {
  if (argument[0] != '-') return false;
  if (argument[1] == letter && argument[2] == '\0') return true;
  return argument[1] == '-' && strcmp(argument + 2, long_name) == 0;
}

void SpellOption(char letter, const char* long_name, bool with_long_name, char* out,
                 size_t size) {
  if (with_long_name)
    snprintf(out, size, "-%c, --%s", letter, long_name);
  else
    snprintf(out, size, "-%c", letter);
}

// Linux commands are the DOS names in lower case.
void SpellCommand(const char* dos_name, char* out, size_t size) {
  size_t i = 0;
  for (; dos_name[i] != '\0' && i + 1 < size; ++i) {
    char c = dos_name[i];
    out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (size > 0) out[i] = '\0';
}
