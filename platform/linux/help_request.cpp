#include "platform/help_request.h"

#include <cstring>

HelpRequest HelpRequestOf(int argc, char** argv) {
  if (argc != 2) return kNoHelpRequest;
  if (strcmp(argv[1], "--help") == 0) return kUsageRequested;
  if (strcmp(argv[1], "--version") == 0) return kVersionRequested;
  return kNoHelpRequest;
}
