/*
 * Edits a text in place, cutting blanks from its end, where an all-blank text becomes empty, and
 * raising lower-case ASCII letters.
 */
#include "datconv/text_rules.h"

#include <cstring>

void TrimTrailingBlanks(char* text) {
  size_t length = strlen(text);
  while (length > 0 && text[length - 1] == ' ') {
    text[length - 1] = '\0';
    --length;
  }
}

void ToUpperCase(char* text) {
  for (; *text != '\0'; ++text) {
    unsigned char byte = static_cast<unsigned char>(*text);
    if (byte >= 'a' && byte <= 'z') *text = static_cast<char>(byte - 0x20);
  }
}
