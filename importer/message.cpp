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

void WriteMessageWithNumber(const char* text, long value) {
  printf(text, value);
  fflush(stdout);
}

void WriteMessageWithNumbers(const char* text, long first, long second) {
  printf(text, first, second);
  fflush(stdout);
}
