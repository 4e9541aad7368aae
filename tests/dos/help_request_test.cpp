// The DOS way of asking a program for its usage: a lone "/?".
#include "platform/help_request.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DosHelpRequest, OnlyALoneSlashQuestionMarkAsksForTheUsage) {
  struct {
    std::vector<const char*> arguments;
    HelpRequest request;
  } cases[] = {
      {{"/?"}, kUsageRequested},
      {{}, kNoHelpRequest},
      {{"/?", "ICON.ICO"}, kNoHelpRequest},
      {{"ICON.ICO", "/?"}, kNoHelpRequest},
      {{"/??"}, kNoHelpRequest},
      {{"/H"}, kNoHelpRequest},
      {{"--help"}, kNoHelpRequest},
      {{"--version"}, kNoHelpRequest},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("PIXTAK")};
    for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
    EXPECT_EQ(HelpRequestOf(static_cast<int>(argv.size()), argv.data()), c.request)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

}  // namespace
