#include "platform/help_request.h"

#include <cstring>

HelpRequest HelpRequestOf(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "/?") == 0) return kUsageRequested;
  return kNoHelpRequest;
}
