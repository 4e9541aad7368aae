#include "pixtak/pixtak_entry.h"

#include "pixtak/fixed_palette.h"
#include "pixtak/import_icon_file.h"
#include "pixtak/message.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"
#include "platform/help_request.h"
#include "platform/text_screen.h"

static void WriteUsage(void) {
  WriteMessage(kTextVersionLine);
  WriteMessage(kTextUsageLead);
  WriteMessage(kTextUsageCommand);
  WriteMessage(kTextUsageFile);
}

// A help or version request is answered before any graphics operation, so
// that it needs neither an adapter nor a desktop.
static int AnswerHelpRequest(int argc, char** argv) {
  HelpRequest request = HelpRequestOf(argc, argv);
  if (request == kNoHelpRequest) return 0;
  if (request == kVersionRequested)
    WriteMessage(kTextVersionLine);
  else
    WriteUsage();
  return 1;
}

int PixtakEntry(int argc, char** argv) {
  if (AnswerHelpRequest(argc, argv)) return 0;
  if (argc < 2) {
    WriteUsage();
    return 1;
  }
  if (DetectAdapter() == 0) return 1;
  if (VideoMemoryKB() < kMinimumVideoKB) return 1;
  SetMode640x480();
  int16_t result = ImportIconFile(argv[1]);
  if (result != 0) {
    DrawText(kModeSet, 0, kBackground, "Press any key...", 10, 460);
    ConsoleReadChar();
  }
  SetTextMode();
  // The failure's message was written in graphics mode; where the return
  // to text mode has cleared it, it is written once more.
  if (result != 0 && TextModeLosesOutput()) WriteLastMessageAgain();
  return result;
}
