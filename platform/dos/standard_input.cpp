// PIXTAK reads no icon from standard input: its command line names one file.
#include "platform/standard_input.h"

int StandardInputAsFile(char*, size_t) { return 0; }
