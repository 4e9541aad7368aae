#include "pixtak/unseen_runs.h"

#include "pixtak/icon_question.h"
#include "pixtak/image_choice.h"
#include "pixtak/import_icon_file.h"
#include "pixtak/message.h"
#include "platform/graphics_kit.h"
#include "platform/unseen_screen.h"

#include <cstdio>
#include <cstring>

namespace {

enum { kTextRoom = 160, kMessageRoom = 400 };

// The image the import took last, while its line or block is not ended.
struct TakenImage {
  int pending;   // taken, its outcome not yet told
  int answered;  // it reached its question
  int16_t index, count;
  int16_t width, height, bits;  // the directory's, then the image's own
};

const char* g_name;  // the file as the command line names it
TakenImage g_taken;
// The question screen's last line, held back: the question comes last and
// is left out of the list.
char g_held_line[kTextRoom];

void Take(FILE* file, const ICONDIR* dir, int16_t index) {
  g_taken.pending = 1;
  g_taken.answered = 0;
  g_taken.index = index;
  g_taken.count = dir->idCount;
  g_taken.width = g_taken.height = g_taken.bits = 0;
  uint8_t bytes[kIconDirEntryBytes];
  long resume = ftell(file);
  if (fseek(file, kIconDirBytes + static_cast<long>(kIconDirEntryBytes) * index, SEEK_SET) == 0 &&
      fread(bytes, kIconDirEntryBytes, 1, file) == 1) {
    ICONDIRENTRY entry;
    DecodeIconDirEntry(bytes, &entry);
    g_taken.width = EntrySide(entry.bWidth);
    g_taken.height = EntrySide(entry.bHeight);
    g_taken.bits = entry.wBitCount;
  }
  if (resume >= 0) fseek(file, resume, SEEK_SET);
}

void WriteEntryName(void) {
  printf("%s: entry %d of %d", g_name, static_cast<int>(g_taken.index) + 1,
         static_cast<int>(g_taken.count));
}

void WriteLastMessageLine(void) {
  char message[kMessageRoom];
  FormatLastMessage(message, sizeof message);
  printf("%s\n", message);
}

// What the runs share: the unseen screen, the messages held for the
// lines, and each file imported in turn; ended tells how each import
// ended, and its result 0 ends the run.
int ImportEach(const RunOptions* options, int (*answer)(const IconImage*),
               void (*taken)(FILE*, const ICONDIR*, int16_t),
               int (*ended)(int16_t result)) {
  UseUnseenScreen(1);
  HoldMessages(1);
  AnswerQuestionsBy(answer);
  WatchTakenImages(taken);
  int result = 0;
  if (DetectAdapter() == 0 || !SetMode640x480()) return 1;
  for (int i = 0; i < options->file_count; i++) {
    g_name = options->files[i];
    g_taken.pending = 0;
    int16_t imported = ImportIconFile(FileToRead(g_name, options->kind));
    if (imported != 0) result = 1;
    if (!ended(imported)) break;
  }
  SetTextMode();
  fflush(stdout);
  return result;
}

// --list

void CopyLine(const char* text) {
  if (g_held_line[0] != '\0') printf("%s\n", g_held_line);
  strncpy(g_held_line, text, sizeof g_held_line - 1);
  g_held_line[sizeof g_held_line - 1] = '\0';
}

void TakeListed(FILE* file, const ICONDIR* dir, int16_t index) {
  Take(file, dir, index);
  WriteEntryName();
  printf("\n");
  g_held_line[0] = '\0';
}

int AnswerListed(const IconImage*) {
  g_taken.pending = 0;
  g_held_line[0] = '\0';
  printf("Would be added.\n\n");
  return 'N';
}

int ListEnded(int16_t result) {
  if (result == 0) return 1;
  if (!g_taken.pending) printf("%s: ", g_name);
  WriteLastMessageLine();
  printf("\n");
  return 1;
}

// --yes

void WriteAdded(void) {
  WriteEntryName();
  printf(": %dx%d, %d bits: added\n", static_cast<int>(g_taken.width),
         static_cast<int>(g_taken.height), static_cast<int>(g_taken.bits));
}

// An image taken after another means the other was added.
void TakeToAdd(FILE* file, const ICONDIR* dir, int16_t index) {
  if (g_taken.pending) WriteAdded();
  Take(file, dir, index);
}

int AnswerYes(const IconImage* image) {
  g_taken.answered = 1;
  g_taken.width = image->width;
  g_taken.height = image->height;
  g_taken.bits = image->info.biBitCount;
  return 'Y';
}

int YesEnded(int16_t result) {
  if (result == 0) {
    if (g_taken.pending) WriteAdded();
    return 1;
  }
  if (g_taken.pending) {
    WriteEntryName();
    printf(": %dx%d, %d bits: ", static_cast<int>(g_taken.width),
           static_cast<int>(g_taken.height), static_cast<int>(g_taken.bits));
  } else {
    printf("%s: ", g_name);
  }
  WriteLastMessageLine();
  // Only the append fails after the answer: the library refuses records.
  return !(g_taken.pending && g_taken.answered);
}

}  // namespace

int ListImages(const RunOptions* options) {
  CopyQuestionLinesTo(CopyLine);
  int result = ImportEach(options, AnswerListed, TakeListed, ListEnded);
  CopyQuestionLinesTo(0);
  return result;
}

int ImportWithoutWindow(const RunOptions* options) {
  return ImportEach(options, AnswerYes, TakeToAdd, YesEnded);
}
