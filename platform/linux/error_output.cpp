#include "platform/error_output.h"

#include <cstdio>

void WriteError(const char* text) { fputs(text, stderr); }
