#include "importer/import_icon_file.h"

#include "importer/fixed_palette.h"
#include "importer/icon_compose.h"
#include "importer/icon_file.h"
#include "importer/icon_question.h"
#include "importer/icon_record.h"
#include "importer/message.h"
#include "platform/graphics_kit.h"

#include <cstdio>
#include <cstdlib>

// Too large for a real-mode stack; the import owns it for its whole run.
static IconImage g_image;

static int ImportImage(FILE* file, int16_t index, const ICONDIR* dir, uint8_t* record) {
  FillDisplay(kBackground);
  if (!ReadIconImage(file, index, &g_image)) return 0;
  ReduceColours(&g_image);
  ComposeIcon(&g_image);
  if (!CaptureIcon(g_image.width, g_image.height, record)) return 0;
  // The screen is background again, as the question screen begins, at the
  // cost of the composed rows instead of a second fill of the screen.
  EraseComposition(&g_image);
  return InspectIcon(record, dir, &g_image);
}

int16_t ImportIconFile(const char* path) {
  LoadFixedPalette();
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
