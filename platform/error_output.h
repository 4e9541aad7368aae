// Standard error, where a program says why it cannot do its job, apart
// from the messages and results that go to standard output.
#ifndef PLATFORM_ERROR_OUTPUT_H
#define PLATFORM_ERROR_OUTPUT_H

// Writes text as it is, unbuffered.
void WriteError(const char* text);

#endif
