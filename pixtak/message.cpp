#include "pixtak/message.h"

#include "platform/output_screen.h"

#include <cstdio>
#include <cstring>

namespace {

// In the order of PixtakText. The usage lines and the read failures up to
// the and-table are the shell's own texts and stay byte for byte; the
// others follow their style.
const char* const kTexts[] = {
    "Menvox Pixtak for Menvox V4.00\n",
    "To add icons to Menvox' icon-library:\n\n",
    "PIXTAK <FILE>\n\n",
    "Where <FILE> is a windows icon(.ico) file.\n\n",
    "Cannot open icon file %s.",
    "Cannot read header.",
    "Cannot read icon entry.",
    "Cannot read bitmapinfoheader.",
    "Cannot read colortable.",
    "Cannot read xor-table.",
    "Cannot read and-table.",
    "Cannot import an image of %ld bits per pixel.",
    "Cannot import an image of %ld x %ld pixels.",
    "Cannot import an image of compression type %ld.",
    "Cannot import an image with a bitmapinfoheader of %ld bytes.",
    "Cannot import a PNG image file; it is not an icon file.",
    "Cannot import a BMP image file; it is not an icon file.",
    "Cannot read PNG image: its header is invalid.",
    "Cannot import a PNG image larger than %ld x %ld pixels.",
    "Cannot read PNG image: the data ends early.",
    "Cannot import PNG-compressed images in this version.",
    "Cannot read PNG image: the data is corrupt.",
    "Cannot import a PNG image of more than %ld bytes.",
    "Out of memory while allocating memory for the icon.",
    "Not enough memory for this image.",
    "Cannot open icon library file.",
    "Cannot add to damaged icon library file.",
    "Cannot write icon library file.",
    "Cannot write icon library file; it is now damaged.",
};
static_assert(sizeof kTexts / sizeof kTexts[0] == kTextCount, "one text for every name");

enum MessageKind { kPlain, kWithText, kWithNumbers };

// The last message, kept by its parts so that it can be written again; its
// value outlives it (see message.h).
MessageKind g_kind;
const char* g_text;
const char* g_value;
long g_numbers[2];

int g_held;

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

// Room for a message's text with its numbers, each of at most kLongDigits.
enum { kShownRoom = 160, kLongDigits = 11 };

// The kept message on the graphics screen as well: a text with a value in
// its pieces, so that no room bounds the path; numbers are short.
void ShowKept(void) {
  if (g_kind == kWithText) {
    const char* mark = strchr(g_text, '%');
    if (mark == NULL || mark[1] != 's') return;
    char head[kShownRoom];
    size_t head_length = static_cast<size_t>(mark - g_text);
    if (head_length >= sizeof head) return;
    memcpy(head, g_text, head_length);
    head[head_length] = '\0';
    ShowOutputOnScreen(head);
    ShowOutputOnScreen(g_value);
    ShowOutputOnScreen(mark + 2);
    return;
  }
  char line[kShownRoom];
  if (strlen(g_text) + 2 * kLongDigits >= sizeof line) return;
  if (g_kind == kWithNumbers)
    sprintf(line, g_text, g_numbers[0], g_numbers[1]);
  else
    strcpy(line, g_text);
  ShowOutputOnScreen(line);
}

const char* PixtakTextOf(PixtakText text) {
  return text >= 0 && text < kTextCount ? kTexts[text] : "";
}

void Write(MessageKind kind, PixtakText text, const char* value, long first, long second) {
  g_kind = kind;
  g_text = PixtakTextOf(text);
  g_value = value;
  g_numbers[0] = first;
  g_numbers[1] = second;
  if (!g_held) {
    WriteKept();
    ShowKept();
  }
}

}  // namespace

void WriteMessage(PixtakText text) { Write(kPlain, text, NULL, 0, 0); }

void WriteMessageWithText(PixtakText text, const char* value) {
  Write(kWithText, text, value, 0, 0);
}

void WriteMessageWithNumber(PixtakText text, long value) {
  Write(kWithNumbers, text, NULL, value, 0);
}

void WriteMessageWithNumbers(PixtakText text, long first, long second) {
  Write(kWithNumbers, text, NULL, first, second);
}

void HoldMessages(int held) { g_held = held; }

void FormatLastMessage(char* out, int size) {
  if (size <= 0) return;
  size_t room = static_cast<size_t>(size);
  if (g_text == NULL)
    out[0] = '\0';
  else if (g_kind == kWithText)
    snprintf(out, room, g_text, g_value);
  else if (g_kind == kWithNumbers)
    snprintf(out, room, g_text, g_numbers[0], g_numbers[1]);
  else
    snprintf(out, room, "%s", g_text);
}

void WriteLastMessageAgain(void) {
  if (g_text == NULL) return;
  WriteKept();
  fputs("\n", stdout);
  fflush(stdout);
}
