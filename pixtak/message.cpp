#include "pixtak/message.h"

#include <cstdio>

namespace {

enum MessageKind { kPlain, kWithText, kWithNumbers };

// The last message, kept by its parts so that it can be written again; its
// text and value outlive it (see message.h).
MessageKind g_kind;
const char* g_text;
const char* g_value;
long g_numbers[2];

// What runs before the next message; cleared before it runs.
void (*g_prepare)(void);

void Keep(MessageKind kind, const char* text, const char* value, long first, long second) {
  g_kind = kind;
  g_text = text;
  g_value = value;
  g_numbers[0] = first;
  g_numbers[1] = second;
}

// A text with one %ld takes the first number; the second is then unused.
void WriteKept(void) {
  if (g_kind == kWithText)
    printf(g_text, g_value);
  else if (g_kind == kWithNumbers)
    printf(g_text, g_numbers[0], g_numbers[1]);
  else
    fputs(g_text, stdout);
  fflush(stdout);
}

void Write(MessageKind kind, const char* text, const char* value, long first, long second) {
  void (*prepare)(void) = g_prepare;
  g_prepare = 0;
  if (prepare != 0) prepare();
  Keep(kind, text, value, first, second);
  WriteKept();
}

}  // namespace

void WriteMessage(const char* text) { Write(kPlain, text, NULL, 0, 0); }

void WriteMessageWithText(const char* text, const char* value) {
  Write(kWithText, text, value, 0, 0);
}

void WriteMessageWithNumber(const char* text, long value) {
  Write(kWithNumbers, text, NULL, value, 0);
}

void WriteMessageWithNumbers(const char* text, long first, long second) {
  Write(kWithNumbers, text, NULL, first, second);
}

void CallBeforeNextMessage(void (*prepare)(void)) { g_prepare = prepare; }

void WriteLastMessageAgain(void) {
  if (g_text == NULL) return;
  WriteKept();
  fputs("\n", stdout);
  fflush(stdout);
}
