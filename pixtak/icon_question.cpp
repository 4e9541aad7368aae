#include "pixtak/icon_question.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_compose.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"
#include "platform/progress.h"

#include <cstdio>
#include <cstring>

enum { kLineRoom = 96, kInk = 0 };

// The lines of the question screen last drawn, in the order they are
// drawn (each call site draws at its own place), so that the next image's
// screen draws only the characters that differ and those the composition
// covered. Every line is formatted within kLineRoom; one that were not is
// never taken for unchanged.
enum { kLineCount = 21, kCellWidth = 8 };
// A line formatted from numbers also keeps its format and numbers: while
// they stay, its text does, and the line needs neither formatting nor a
// compare.
struct ShownLine {
  int16_t length;
  uint8_t foreground, background;
  const char* format;
  long first, second;
  char text[kLineRoom];
};
static ShownLine g_shown[kLineCount];
static int16_t g_shown_count;
// True while the screen shows the last question screen, but for the
// composition's area, which the import has put back to the background.
static bool g_screen_shown;
// That area of the current image: the first g_covered_width columns of the
// first g_covered_height rows.
static int16_t g_covered_width, g_covered_height;

static int (*g_answer)(const IconImage* image);
static void (*g_copy_line)(const char* text);

// More spaces than the screen has cells across: a line's end, drawn in the
// background on both sides of its glyphs, erases a longer old one.
static const char kBlanks[] =
    "                                                                                "
    "                ";
static_assert(sizeof kBlanks == kLineRoom + 1 && kLineRoom * kCellWidth > kScreenWidth,
              "blanks to the right edge of the screen");

// How many cells from the left of a line at (x, y) lie in the
// composition's area, which covers the left of the lines at its height.
static int16_t CoveredCells(int16_t x, int16_t y) {
  if (y >= g_covered_height || x >= g_covered_width) return 0;
  return static_cast<int16_t>((g_covered_width - x + kCellWidth - 1) / kCellWidth);
}

// True when the line shown can be drawn over cell by cell: both it and the
// new text are kept whole, in the same colours.
static bool DrawnAlike(const ShownLine* shown, uint8_t foreground, uint8_t background,
                      int16_t length) {
  return shown->length < kLineRoom && length < kLineRoom &&
         shown->foreground == foreground && shown->background == background;
}

enum { kJoinedCells = 3 };

// Each cell is drawn from its character and the colours alone, so drawing
// just the runs of changed cells leaves the line the whole line would. A
// cell must be drawn when the composition's area took it, when the old line
// had none there, or when its character differs; the runs are found in
// one pass of plain compares, as most cells of most lines stay.
static void DrawChangedCells(const ShownLine* shown, uint8_t foreground, uint8_t background,
                             const char* text, int16_t length, int16_t x, int16_t y) {
  char run[kLineRoom];
  int16_t covered = CoveredCells(x, y);
  int16_t common = shown->length < length ? shown->length : length;
  const char* old_text = shown->text;
  int16_t i = 0;
  while (i < length) {
    if (i >= covered) {
      while (i < common && old_text[i] == text[i]) i++;
      if (i >= length) break;
    }
    int16_t start = i;
    for (;;) {
      while (i < length && (i < covered || i >= common || old_text[i] != text[i])) i++;
      // A few unchanged cells between two runs cost less drawn again than a
      // text of their own.
      int16_t next = i;
      while (next < common && next - i < kJoinedCells && old_text[next] == text[next]) next++;
      if (next >= length || next - i >= kJoinedCells) break;
      i = next;
    }
    memcpy(run, text + start, static_cast<size_t>(i - start));
    run[i - start] = '\0';
    DrawText(kModeSet, foreground, background, run, static_cast<int16_t>(x + start * kCellWidth),
             y);
  }
}

// The cells of the old line beyond the new one's end, back to the
// background; no more than reach the screen's right edge.
static void EraseRestOf(const ShownLine* shown, int16_t length, int16_t x, int16_t y) {
  int16_t count = static_cast<int16_t>(shown->length - length);
  if (count <= 0) return;
  if (count > kLineRoom) count = kLineRoom;
  DrawText(kModeSet, kBackground, kBackground, kBlanks + (kLineRoom - count),
           static_cast<int16_t>(x + length * kCellWidth), y);
}

static void KeepLine(ShownLine* shown, uint8_t foreground, uint8_t background,
                     const char* text, int16_t length) {
  shown->length = length;
  shown->foreground = foreground;
  shown->background = background;
  shown->format = 0;
  if (length < kLineRoom) memcpy(shown->text, text, static_cast<size_t>(length) + 1);
}

// Draws text over the line shown, whose screen is kept or not.
static void DrawOver(ShownLine* shown, bool kept, uint8_t foreground, uint8_t background,
                     const char* text, int16_t x, int16_t y) {
  int16_t length = static_cast<int16_t>(strlen(text));
  if (!kept) {
    DrawText(kModeSet, foreground, background, text, x, y);
  } else {
    if (DrawnAlike(shown, foreground, background, length))
      DrawChangedCells(shown, foreground, background, text, length, x, y);
    else
      DrawText(kModeSet, foreground, background, text, x, y);
    EraseRestOf(shown, length, x, y);
  }
  KeepLine(shown, foreground, background, text, length);
}

static void ShowLine(uint8_t foreground, uint8_t background, const char* text, int16_t x,
                     int16_t y) {
  if (g_copy_line != 0) g_copy_line(text);
  if (g_shown_count >= kLineCount) {  // beyond the table: this screen is not kept
    g_shown_count = kLineCount + 1;
    DrawText(kModeSet, foreground, background, text, x, y);
    return;
  }
  ShownLine* shown = &g_shown[g_shown_count++];
  DrawOver(shown, g_screen_shown, foreground, background, text, x, y);
}

// Shows the line that format makes of the numbers (conversions of longs,
// or none). The same format and numbers at the same place in the last
// screen kept give the same text: then only the cells the composition's
// area took are drawn again.
static void ShowNumbers(uint8_t foreground, uint8_t background, const char* format,
                        long first, long second, int16_t x, int16_t y) {
  ShownLine* shown = g_shown_count < kLineCount ? &g_shown[g_shown_count] : 0;
  if (g_screen_shown && shown != 0 && shown->format == format && shown->first == first &&
      shown->second == second && DrawnAlike(shown, foreground, background, shown->length)) {
    g_shown_count++;
    if (g_copy_line != 0) g_copy_line(shown->text);
    int16_t covered = CoveredCells(x, y);
    if (covered > shown->length) covered = shown->length;
    if (covered > 0)
      DrawChangedCells(shown, foreground, background, shown->text, covered, x, y);
    return;
  }
  char line[kLineRoom];
  sprintf(line, format, first, second);
  ShowLine(foreground, background, line, x, y);
  if (shown == 0) return;
  shown->format = format;
  shown->first = first;
  shown->second = second;
}

static void DrawNumbers(const char* format, long first, long second, int16_t x, int16_t y) {
  ShowNumbers(kInk, kBackground, format, first, second, x, y);
}

static void DrawEntryLines(const ICONDIR* dir, const ICONDIRENTRY* entry) {
  DrawNumbers("Type: %ld   (Must be 1)", dir->idType, 0, 10, 10);
  DrawNumbers("Count: %ld", dir->idCount, 0, 10, 25);
  DrawNumbers("Original Width: %ld   Original Height: %ld", entry->bWidth, entry->bHeight, 10,
              40);
  DrawNumbers("Colors: %ld", entry->bColorCount, 0, 10, 55);
  DrawNumbers("Color planes: %ld", entry->wPlanes, 0, 10, 70);
  DrawNumbers("Bits: %ld", entry->wBitCount, 0, 10, 85);
  DrawNumbers("Bytes in resource: %ld", entry->dwBytesInRes, 0, 10, 100);
  DrawNumbers("Image offset: %ld", entry->dwImageOffset, 0, 10, 115);
}

static void DrawInfoLines(const BITMAPINFOHEADER* info, int png) {
  // A PNG entry's header is its IHDR chunk, whose fields the lines show.
  DrawNumbers(png ? "Size of PNG header (IHDR): %ld" : "Size of bitmapinfoheader: %ld",
              info->biSize, 0, 10, 130);
  DrawNumbers("Width: %ld   Height: %ld", info->biWidth, info->biHeight, 10, 145);
  DrawNumbers("Color Planes: %ld   (Must be 1)", info->biPlanes, 0, 10, 160);
  DrawNumbers("Bits per pixel: %ld", info->biBitCount, 0, 10, 175);
  if (png) {
    DrawNumbers("PNG-compressed image.", 0, 0, 10, 190);
  } else {
    DrawNumbers("Type of compression: %ld   (0=Uncompressed, 1=BI_RLE8, 2=BI_RLE4)",
                info->biCompression, 0, 10, 190);
  }
  DrawNumbers("Size of the image: %ld", info->biSizeImage, 0, 10, 205);
  DrawNumbers("Pixels per meter horizontally: %ld", info->biXPelsPerMeter, 0, 10, 220);
  DrawNumbers("Pixels per meter vertically: %ld", info->biYPelsPerMeter, 0, 10, 235);
  DrawNumbers("Color indexes actually used: %ld", info->biClrUsed, 0, 10, 250);
  DrawNumbers("Color indexes considered important: %ld", info->biClrImportant, 0, 10, 265);
}

static void DrawReadLines(const IconImage* image) {
  DrawNumbers("Bytes read: %ld / %ld", image->read_position, image->file_size, 400, 10);
  // The colours swap while more of the file follows, so it catches the eye.
  if (image->read_position == image->file_size) {
    ShowNumbers(kInk, kBackground, "End-Of-File reached.", 0, 0, 400, 25);
  } else {
    ShowNumbers(kBackground, kInk, "End-Of-File not yet reached.", 0, 0, 400, 25);
  }
}

static int ReadAnswer(const IconImage* image) {
  if (g_answer != 0) return g_answer(image);
  return ReadKeyWhenShown();
}

enum { kQuestionX = 190, kQuestionY = 350 };

// From the answer until the next screen is complete the question line tells
// which image is being read, and a mark after it turns while the reading
// goes on (platform/progress.h); the next screen draws the question over it.
static char g_reading[kLineRoom];
static int16_t g_reading_length;
static int16_t g_mark;
static const char kMarks[] = "|/-\\";

static void ShowReading(void) {
  DrawOver(&g_shown[kLineCount - 1], true, kInk, kBackground, g_reading, kQuestionX,
           kQuestionY);
}

static void TurnMark(void) {
  g_reading[g_reading_length] = ' ';
  g_reading[g_reading_length + 1] = kMarks[g_mark];
  g_reading[g_reading_length + 2] = '\0';
  g_mark = static_cast<int16_t>((g_mark + 1) % 4);
  ShowReading();
}

void ShowImageBeingRead(int16_t index, int16_t count) {
  if (!g_screen_shown || index >= count) return;
  sprintf(g_reading, "Reading image %d of %d...", static_cast<int>(index + 1),
          static_cast<int>(count));
  g_reading_length = static_cast<int16_t>(strlen(g_reading));
  g_mark = 0;
  ShowReading();
  ProgressWatch(TurnMark);
}

// Only a key pressed while the screen is shown answers it: what was typed
// during the reading and drawing is dropped first.
int ReadKeyWhenShown(void) {
  ConsoleDiscardKeys();
  while (!ConsoleBreakRequested() && !ConsoleKeyAvailable()) {
  }
  if (ConsoleBreakRequested()) return kBreakAnswer;
  int answer = ConsoleReadChar();
  return ConsoleBreakRequested() ? kBreakAnswer : answer;
}

// A filled screen shows no question line to tell the reading on.
void ForgetQuestionScreen(void) {
  g_screen_shown = false;
  ProgressWatch(0);
}

bool QuestionScreenShown(void) { return g_screen_shown; }

void AnswerQuestionsBy(int (*answer)(const IconImage* image)) { g_answer = answer; }

void CopyQuestionLinesTo(void (*copy)(const char* text)) { g_copy_line = copy; }

bool AskToAddIcon(const uint8_t* record, const ICONDIR* dir, const IconImage* image) {
  ProgressWatch(0);
  g_covered_width = ComposedWidth(image);
  g_covered_height = image->height;
  g_shown_count = 0;
  PutBlock(kModeSet, 304, 304, record);
  DrawBox(kModeSet, kInk, 302, 302, 337, 337);
  DrawEntryLines(dir, &image->entry);
  DrawInfoLines(&image->info, image->png);
  DrawReadLines(image);
  DrawNumbers("Add this icon to the library? (Y/N)", 0, 0, kQuestionX, kQuestionY);
  // Every screen draws the same kLineCount lines, so no line of the last
  // one can be left over.
  g_screen_shown = g_shown_count == kLineCount;
  int answer = ReadAnswer(image);
  return answer == 'Y' || answer == 'y';
}
