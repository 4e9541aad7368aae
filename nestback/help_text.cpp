#include "nestback/help_text.h"

#include "platform/help_request.h"

#include <cstdio>

static const char kVersion[] = "Menvox Nestback for Menvox V4.00\n";
static const char kUsage[] =
    "To make the directory of NESTBACK.EXE the current drive and directory:\n\n"
    "NESTBACK\n\n"
    "NESTBACK.EXE is looked for in the current directory, then along PATH.\n"
    "Exit code 0 when it is found and its directory made current, 1 when it\n"
    "is not found (nothing is changed) or the switch fails.\n\n";

int AnswerHelpRequest(int argc, char** argv) {
  HelpRequest request = HelpRequestOf(argc, argv);
  if (request == kNoHelpRequest) return 0;
  fputs(kVersion, stdout);
  if (request == kUsageRequested) fputs(kUsage, stdout);
  return 1;
}
