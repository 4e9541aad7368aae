#include "importer/message.h"

#include <cstdio>

void WriteMessage(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
}

void WriteMessageWithText(const char* text, const char* value) {
  printf(text, value);
  fflush(stdout);
}
