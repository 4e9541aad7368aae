// datconv's command line: the usage, the version, its one option.
#ifndef DATCONV_HELP_TEXT_H
#define DATCONV_HELP_TEXT_H

// Prints the usage or the version when the command line asks for it (a
// lone request of the platform's form) and returns 1; otherwise 0.
int AnswerHelpRequest(int argc, char** argv);

enum DatconvMode {
  kConvert,  // no option: convert, other arguments ignored as ever
  kDryRun,   // the dry-run option among the arguments
  kRefused,  // an unknown option: the line and the usage are printed
};

// What the command line asks, once AnswerHelpRequest has said no.
DatconvMode ReadCommandLine(int argc, char** argv);

#endif
