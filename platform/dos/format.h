// The formatting behind printf and sprintf: %s %d %ld %u %lu %c %%, no
// width, precision or flags. Any other conversion is copied as written.
#ifndef PLATFORM_DOS_FORMAT_H
#define PLATFORM_DOS_FORMAT_H

#include <cstdarg>
#include <cstddef>

// Receives the output in pieces; context is the caller's.
typedef void (*FormatSink)(void* context, const char* text, size_t length);

// Formats to the sink; the number of characters produced.
int FormatText(FormatSink sink, void* context, const char* format,
               va_list args);

#endif
