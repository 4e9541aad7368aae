#include "importer/message.h"

#include <cstdio>
#include <cstring>

namespace {

// The last message, for the text screen after graphics mode; cut to fit.
char g_last[kLastMessageRoom];
// A long (sign and ten digits) in the copy's formatting.
const size_t kLongDigits = 11;

void Keep(const char* text) {
  size_t length = strlen(text);
  if (length >= sizeof g_last) length = sizeof g_last - 1;
  memcpy(g_last, text, length);
  g_last[length] = '\0';
}

const char* FindTextMark(const char* text) {
  for (const char* at = text; *at != '\0'; at++)
    if (at[0] == '%' && at[1] == 's') return at;
  return NULL;
}

// The text with its one "%s" replaced by value, cut to fit.
void KeepWithText(const char* text, const char* value) {
  const char* mark = FindTextMark(text);
  if (mark == NULL) {
    Keep(text);
    return;
  }
  size_t used = 0;
  const char* pieces[3] = {text, value, mark + 2};
  size_t lengths[3] = {static_cast<size_t>(mark - text), strlen(value), strlen(mark + 2)};
  for (int i = 0; i < 3; i++) {
    size_t room = sizeof g_last - 1 - used;
    size_t length = lengths[i] < room ? lengths[i] : room;
    memcpy(g_last + used, pieces[i], length);
    used += length;
  }
  g_last[used] = '\0';
}

}  // namespace

void WriteMessage(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
  Keep(text);
}

void WriteMessageWithText(const char* text, const char* value) {
  printf(text, value);
  fflush(stdout);
  KeepWithText(text, value);
}

void WriteMessageWithNumber(const char* text, long value) {
  printf(text, value);
  fflush(stdout);
  if (strlen(text) + kLongDigits < sizeof g_last)
    sprintf(g_last, text, value);
  else
    Keep(text);
}

void WriteMessageWithNumbers(const char* text, long first, long second) {
  printf(text, first, second);
  fflush(stdout);
  if (strlen(text) + 2 * kLongDigits < sizeof g_last)
    sprintf(g_last, text, first, second);
  else
    Keep(text);
}

const char* LastMessage(void) { return g_last; }
