// Handle 2 is standard error in every DOS program; it stays the console
// when standard output is redirected. The console wants CR LF, as the
// stdout stream writes it.
#include "platform/error_output.h"

#include <cstring>

#include "platform/dos/dos_calls.h"

void WriteError(const char* text) {
  while (*text != '\0') {
    const char* end = strchr(text, '\n');
    size_t length = end != nullptr ? static_cast<size_t>(end - text) : strlen(text);
    DosWrite(2, text, length);
    if (end == nullptr) return;
    DosWrite(2, "\r\n", 2);
    text = end + 1;
  }
}
