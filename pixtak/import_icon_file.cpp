#include "pixtak/import_icon_file.h"

#include "pixtak/end_notes.h"
#include "pixtak/fixed_palette.h"
#include "pixtak/icon_compose.h"
#include "pixtak/icon_file.h"
#include "pixtak/icon_library.h"
#include "pixtak/icon_question.h"
#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"

#include <cstdio>
#include <cstdlib>

// Too large for a real-mode stack; the import owns it for its whole run.
static IconImage g_image;

static int (*g_take)(FILE* file, const ICONDIR* dir, int16_t index);

void ChooseImportedImages(int (*take)(FILE* file, const ICONDIR* dir, int16_t index)) {
  g_take = take;
}

static void ClearScreen(void) {
  FillDisplay(kBackground);
  ForgetQuestionScreen();
}

// A failure's message is written over the screen that drawing each image
// on a filled screen leaves: the background, as a failed read puts back
// the rows it drew. Only over a question screen is there anything to redo.
static void PrepareFailureScreen(void) {
  if (QuestionScreenShown()) ClearScreen();
}

void WriteReadFailure(IconReadResult result, const char* path, const IconImage* image) {
  switch (result) {
    case kIconRead:
      break;
    case kIconCannotOpen:
      WriteMessageWithText(kTextCannotOpenIconFile, path);
      break;
    case kIconNoHeader:
      WriteMessage(kTextCannotReadHeader);
      break;
    case kIconNoEntry:
      WriteMessage(kTextCannotReadIconEntry);
      break;
    case kIconNoInfoHeader:
      WriteMessage(kTextCannotReadInfoHeader);
      break;
    case kIconNoColourTable:
      WriteMessage(kTextCannotReadColourTable);
      break;
    case kIconNoXorRows:
      WriteMessage(kTextCannotReadXorTable);
      break;
    case kIconNoAndMask:
      WriteMessage(kTextCannotReadAndTable);
      break;
    case kIconDepthRefused:
      WriteMessageWithNumber(kTextDepthRefused, image->info.biBitCount);
      break;
    case kIconSizeRefused:
      WriteMessageWithNumbers(kTextSizeRefused, image->width, image->height);
      break;
    case kIconCompressionRefused:
      WriteMessageWithNumber(kTextCompressionRefused, image->info.biCompression);
      break;
    case kIconInfoHeaderSizeRefused:
      WriteMessageWithNumber(kTextInfoHeaderSizeRefused, image->info.biSize);
      break;
    case kIconFileIsPng:
      WriteMessage(kTextFileIsPng);
      break;
    case kIconFileIsBmp:
      WriteMessage(kTextFileIsBmp);
      break;
    case kIconPngBadHeader:
      WriteMessage(kTextPngBadHeader);
      break;
    case kIconPngTooLarge:
      WriteMessageWithNumbers(kTextPngTooLarge, image->max_side, image->max_side);
      break;
    case kIconPngTruncated:
      WriteMessage(kTextPngTruncated);
      break;
    case kIconPngUnsupported:
      WriteMessage(kTextPngUnsupported);
      break;
    case kIconPngCorrupt:
      WriteMessage(kTextPngCorrupt);
      break;
    case kIconNoMemory:
      WriteMessage(kTextNoMemoryForImage);
      break;
    case kIconPngTooManyBytes:
      WriteMessageWithNumber(kTextPngTooManyBytes, image->png_limit);
      break;
  }
}

// Reads and composes, then captures image index into record, asks whether to
// add it and adds it on yes. The screen is filled for the first image of
// a file only: for the others, the last question screen stays, as the
// composition sets every pixel of its area as over a filled screen, and
// the capture looks at that area alone. False after a failure's message.
static bool ImportImage(FILE* file, const char* path, int16_t index, const ICONDIR* dir,
                        uint8_t* record) {
  if (!QuestionScreenShown()) ClearScreen();
  IconReadResult read = ReadIconImage(file, index, &g_image);
  if (read != kIconRead) {
    PrepareFailureScreen();
    WriteReadFailure(read, path, &g_image);
    return false;
  }
  CaptureIcon(g_image.width, g_image.height, record);
  // The composition's area is background again, as the question screen
  // begins, at the cost of the composed rows instead of a fill.
  EraseComposition(&g_image);
  bool yes = AskToAddIcon(record, dir, &g_image);
  // A break ends the import as a failure that writes no message.
  if (ConsoleBreakRequested()) return false;
  if (yes && !AppendIconRecord(record)) return false;
  ShowImageBeingRead(static_cast<int16_t>(index + 1), dir->idCount);
  return true;
}

int16_t ImportIconFile(const char* path) {
  LoadFixedPalette();
  ForgetQuestionScreen();
  uint8_t* record = static_cast<uint8_t*>(malloc(kIconRecordBytes));
  if (record == nullptr) {
    WriteMessage(kTextNoMemoryForIcon);
    return 1;
  }
  FILE* file = nullptr;
  ICONDIR dir;
  IconReadResult opened = ReadIconDirectory(path, &file, &dir);
  if (opened != kIconRead) {
    WriteReadFailure(opened, path, &g_image);
    free(record);
    return 1;
  }
  if (dir.idCount <= 0) NoteNoImages(dir.idCount);
  int16_t result = 0;
  // A file without images adds nothing and ends as it did, whatever the
  // library.
  if (dir.idCount > 0 && !CheckIconLibrary()) result = 1;
  for (int16_t i = 0; result == 0 && i < dir.idCount; i++) {
    if (g_take != 0 && !g_take(file, &dir, i)) continue;
    if (!ImportImage(file, path, i, &dir, record)) {
      result = 1;
      break;
    }
  }
  free(record);
  fclose(file);
  return result;
}
