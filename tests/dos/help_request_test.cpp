// The DOS way of asking a program for its usage: a lone "/?".
#include "platform/help_request.h"
#include "platform/option_syntax.h"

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

// DOS options are a slash and a letter in either case; a dash is no
// option there.
TEST(DosOptionSyntax, ASlashAndTheLetterInEitherCase) {
  struct {
    const char* argument;
    bool option;
    bool dry_run;
  } cases[] = {
      {"/N", true, true},   {"/n", true, true},       {"/NN", true, false},
      {"/X", true, false},  {"-n", false, false},     {"--dry-run", false, false},
      {"N", false, false},  {"MAIN.XX", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOptionArgument(c.argument), c.option) << c.argument;
    EXPECT_EQ(IsOptionNamed(c.argument, 'n', "dry-run"), c.dry_run) << c.argument;
  }
  char spelled[16];
  SpellOption('n', "dry-run", true, spelled, sizeof spelled);
  EXPECT_STREQ(spelled, "/N");
}

}  // namespace
