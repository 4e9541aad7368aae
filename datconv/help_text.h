// datconv's answer to a help or version request (platform/help_request.h).
#ifndef DATCONV_HELP_TEXT_H
#define DATCONV_HELP_TEXT_H

// 1 when the command line asks for the usage or the version, which is then
// on standard output; 0 for any other command line, with nothing written.
int AnswerHelpRequest(int argc, char** argv);

#endif
