/*
 * Answers help and version requests, and otherwise turns the arguments into a run mode. Requests
 * are handled first and go to standard output; a refused option gets the same usage text on
 * standard error, so the text is written to whichever stream the caller passes.
 */
#include "datconv/help_text.h"

#include "platform/help_request.h"
#include "platform/option_syntax.h"

#include <cstdio>

// In Dutch, as every other text of datconv; the second line is its start
// line. The command and the option are spelled as the platform spells them.
static const char kVersion[] = "Menvox Datconv voor Menvox V4.00\n";
static const char kDryRunLetter = 'n';
static const char kDryRunName[] = "dry-run";

static void PrintUsage(FILE* out) {
  char command[16];
  char option[16];
  char option_list[32];
  SpellCommand("DATCONV", command, sizeof command);
  SpellOption(kDryRunLetter, kDryRunName, false, option, sizeof option);
  SpellOption(kDryRunLetter, kDryRunName, true, option_list, sizeof option_list);
  fputs("Converteren Menvox V3.xx bestanden naar Menvox V4.xx formaat:\n\n", out);
  fputs(command, out);
  fputs("\n", out);
  fputs(command, out);
  fputs(" ", out);
  fputs(option, out);
  fputs("\n\n", out);
  fputs("Start het in de directory van MAIN.XX en PROGRAMS.XX. De oude bestanden\n"
        "blijven bewaard als MAINOLD.XX en PROGOLD.XX.\n\n",
        out);
  fputs(option_list, out);
  fputs("  zegt wat een conversie zou doen, en verandert niets.\n\n", out);
}

int AnswerHelpRequest(int argc, char** argv) {
  HelpRequest request = HelpRequestOf(argc, argv);
  if (request == kNoHelpRequest) return 0;
  // The version line is printed for either request; a usage request adds the usage below it.
  fputs(kVersion, stdout);
  if (request == kUsageRequested) PrintUsage(stdout);
  return 1;
}

DatconvMode ReadCommandLine(int argc, char** argv) {
  DatconvMode mode = kConvert;
  for (int i = 1; i < argc; ++i) {
    if (IsOptionNamed(argv[i], kDryRunLetter, kDryRunName)) {
      mode = kDryRun;
    } else if (IsOptionArgument(argv[i])) {
      fputs("FOUT: Onbekende optie ", stderr);
      fputs(argv[i], stderr);
      fputs("; er is niets veranderd.\n\n", stderr);
      PrintUsage(stderr);
      // The first unknown option ends the scan, so it wins even over a dry-run option before it.
      // Arguments that are not options fall through both tests and leave the mode alone.
      return kRefused;
    }
  }
  return mode;
}
