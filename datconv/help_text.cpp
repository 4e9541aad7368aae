#include "datconv/help_text.h"

#include "platform/help_request.h"

#include <cstdio>

// In Dutch, as every other text of datconv; the second line is its start line.
static const char kVersion[] = "Menvox Datconv voor Menvox V4.00\n";
static const char kUsage[] =
    "Converteren Menvox V3.xx bestanden naar Menvox V4.xx formaat:\n\n"
    "DATCONV\n\n"
    "Start het in de directory van MAIN.XX en PROGRAMS.XX. De oude bestanden\n"
    "blijven bewaard als MAINOLD.XX en PROGOLD.XX.\n\n";

int AnswerHelpRequest(int argc, char** argv) {
  HelpRequest request = HelpRequestOf(argc, argv);
  if (request == kNoHelpRequest) return 0;
  fputs(kVersion, stdout);
  if (request == kUsageRequested) fputs(kUsage, stdout);
  return 1;
}
