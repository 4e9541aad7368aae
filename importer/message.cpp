#include "importer/message.h"

#include <cstdio>
#include <cstring>

namespace {

// The last message, for the text screen after graphics mode; cut to fit.
char g_last[kLastMessageRoom];
// A long (sign and ten digits) in the copy's formatting.
const size_t kLongDigits = 11;

// Copies text into the kept message, cut to fit; where value is given, it
// stands in place of the text's "%s".
void Keep(const char* text, const char* value) {
  const size_t room = sizeof g_last - 1;
  size_t used = 0;
  for (const char* at = text; *at != '\0' && used < room; at++) {
    if (value != NULL && at[0] == '%' && at[1] == 's') {
      for (const char* from = value; *from != '\0' && used < room; from++)
        g_last[used++] = *from;
      at++;
    } else {
      g_last[used++] = *at;
    }
  }
  g_last[used] = '\0';
}

}  // namespace

void WriteMessage(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
  Keep(text, NULL);
}

void WriteMessageWithText(const char* text, const char* value) {
  printf(text, value);
  fflush(stdout);
  Keep(text, value);
}

void WriteMessageWithNumber(const char* text, long value) {
  printf(text, value);
  fflush(stdout);
  if (strlen(text) + kLongDigits < sizeof g_last)
    sprintf(g_last, text, value);
  else
    Keep(text, NULL);
}

void WriteMessageWithNumbers(const char* text, long first, long second) {
  printf(text, first, second);
  fflush(stdout);
  if (strlen(text) + 2 * kLongDigits < sizeof g_last)
    sprintf(g_last, text, first, second);
  else
    Keep(text, NULL);
}

const char* LastMessage(void) { return g_last; }
