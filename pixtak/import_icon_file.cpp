#include "pixtak/import_icon_file.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/icon_compose.h"
#include "pixtak/icon_file.h"
#include "pixtak/icon_question.h"
#include "pixtak/icon_record.h"
#include "pixtak/message.h"
#include "platform/graphics_kit.h"

#include <cstdio>
#include <cstdlib>

// Too large for a real-mode stack; the import owns it for its whole run.
static IconImage g_image;

// Nonzero once the current image is composed on the screen.
static int g_composed;

static void ClearScreen(void) {
  FillDisplay(kBackground);
  ForgetQuestionScreen();
}

// A failure's message is written over the screen that drawing each image
// on a filled screen leaves: the background, and the composed image once
// it is drawn.
static void ClearScreenForMessage(void) {
  ClearScreen();
  if (g_composed) ComposeIcon(&g_image);
}

// Reads, composes and captures image index into record. The screen is
// filled for the first image of a file only: for the others, the last
// question screen stays, as the composition sets every pixel of its area
// as over a filled screen, and the capture looks at that area alone.
static int DrawAndCapture(FILE* file, int16_t index, uint8_t* record) {
  g_composed = 0;
  if (!ReadIconImage(file, index, &g_image)) return 0;
  ReduceColours(&g_image);
  ComposeIcon(&g_image);
  g_composed = 1;
  return CaptureIcon(g_image.width, g_image.height, record);
}

static int ImportImage(FILE* file, int16_t index, const ICONDIR* dir, uint8_t* record) {
  if (QuestionScreenShown())
    CallBeforeNextMessage(ClearScreenForMessage);
  else
    ClearScreen();
  int drawn = DrawAndCapture(file, index, record);
  CallBeforeNextMessage(0);
  if (!drawn) {
    // A failure that wrote no message ends on that screen all the same.
    if (QuestionScreenShown()) ClearScreenForMessage();
    return 0;
  }
  // The composition's area is background again, as the question screen
  // begins, at the cost of the composed rows instead of a fill.
  EraseComposition(&g_image);
  return InspectIcon(record, dir, &g_image);
}

int16_t ImportIconFile(const char* path) {
  LoadFixedPalette();
  ForgetQuestionScreen();
  uint8_t* record = static_cast<uint8_t*>(malloc(kIconRecordBytes));
  if (record == nullptr) {
    WriteMessage("Out of memory while allocating memory for the icon.");
    return 1;
  }
  FILE* file = nullptr;
  ICONDIR dir;
  if (!ReadIconDirectory(path, &file, &dir)) {
    free(record);
    return 1;
  }
  int16_t result = 0;
  for (int16_t i = 0; i < dir.idCount; i++) {
    if (!ImportImage(file, i, &dir, record)) {
      result = 1;
      break;
    }
  }
  free(record);
  fclose(file);
  return result;
}
