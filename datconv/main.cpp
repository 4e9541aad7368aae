// datconv: converts the menu shell's data files in the current directory
// from the version 3 to the version 4 layout. Arguments that are not
// options are ignored; a lone request for the usage or the version is
// answered, the dry-run option checks without changing anything, and any
// other option is refused before anything is touched.
#include "datconv/conversion_run.h"
#include "datconv/help_text.h"

int main(int argc, char** argv) {
  if (AnswerHelpRequest(argc, argv)) return 0;
  DatconvMode mode = ReadCommandLine(argc, argv);
  if (mode == kRefused) return 2;
  return mode == kDryRun ? RunDryConversion() : RunConversion();
}
