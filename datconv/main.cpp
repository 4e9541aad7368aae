// datconv: converts the menu shell's data files in the current directory
// from the version 3 to the version 4 layout. Takes no arguments; any given
// are ignored, but for a lone request for the usage or the version.
#include "datconv/conversion_run.h"
#include "datconv/help_text.h"

int main(int argc, char** argv) {
  if (AnswerHelpRequest(argc, argv)) return 0;
  return RunConversion();
}
