// The C stream and output functions, over the stream table.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos_calls.h"
#include "platform/dos/format.h"
#include "platform/dos/stream.h"

extern "C" {

FILE* const stdout = &g_stream_table[0];
FILE* const stderr = &g_stream_table[1];

FILE* fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return StreamOpen(path, mode);
}

int fclose(FILE* stream) { return StreamClose(stream) == 0 ? 0 : EOF; }

size_t fread(void* data, size_t size, size_t count, FILE* stream) {
  return StreamRead(data, size, count, stream);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  return StreamWrite(data, size, count, stream);
}

int fseek(FILE* stream, long offset, int whence) {
  return StreamSeek(stream, offset, whence);
}

long ftell(FILE* stream) { return StreamTell(stream); }

int fflush(FILE* stream) { return StreamFlush(stream) == 0 ? 0 : EOF; }

static void ToStandardOutput(void* context, const char* text, size_t length) {
  StreamPut(static_cast<DosStream*>(context), text, length);
}

int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int produced = FormatText(ToStandardOutput, stdout, format, args);
  va_end(args);
  StreamEndCall(stdout);
  return produced;
}

static void ToMemory(void* context, const char* text, size_t length) {
  char** cursor = static_cast<char**>(context);
  memcpy(*cursor, text, length);
  *cursor += length;
}

int sprintf(char* out, const char* format, ...) {
  char* cursor = out;
  va_list args;
  va_start(args, format);
  int produced = FormatText(ToMemory, &cursor, format, args);
  va_end(args);
  *cursor = '\0';
  return produced;
}

// As ToMemory, but what does not fit before the last byte is dropped.
struct BoundedCursor {
  char* at;
  size_t left;  // room before the terminating NUL
};

static void ToBoundedMemory(void* context, const char* text, size_t length) {
  BoundedCursor* cursor = static_cast<BoundedCursor*>(context);
  size_t taken = length < cursor->left ? length : cursor->left;
  memcpy(cursor->at, text, taken);
  cursor->at += taken;
  cursor->left -= taken;
}

int snprintf(char* out, size_t size, const char* format, ...) {
  char spare;
  BoundedCursor cursor = {size > 0 ? out : &spare, size > 0 ? size - 1 : 0};
  va_list args;
  va_start(args, format);
  int produced = FormatText(ToBoundedMemory, &cursor, format, args);
  va_end(args);
  if (size > 0) *cursor.at = '\0';
  return produced;
}

int fputs(const char* text, FILE* stream) {
  int result = StreamPut(stream, text, strlen(text));
  StreamEndCall(stream);
  return result == 0 ? 0 : EOF;
}

int putchar(int c) {
  char byte = static_cast<char>(c);
  int result = StreamPut(stdout, &byte, 1);
  StreamEndCall(stdout);
  return result == 0 ? static_cast<unsigned char>(byte) : EOF;
}

int remove(const char* path) { return DosDelete(path); }

}  // extern "C"
