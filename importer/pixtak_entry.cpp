#include "importer/pixtak_entry.h"

#include "importer/fixed_palette.h"
#include "importer/import_icon_file.h"
#include "importer/message.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"

static void WriteUsage(void) {
  WriteMessage("Menvox Pixtak for Menvox V4.00\n");
  WriteMessage("To add icons to Menvox' icon-library:\n\n");
  WriteMessage("PIXTAK <FILE>\n\n");
  WriteMessage("Where <FILE> is a windows icon(.ico) file.\n\n");
}

int PixtakEntry(int argc, char** argv) {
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
  return result;
}
