// Buffered streams over DOS file handles, and formatted output.
// Modes "rb", "wb" and "ab" only; standard output and standard error are
// in text mode, so that a line end goes out as CR LF. Formats: %s %d %ld %u %lu %c %%, without
// width or flags; int and long are both 32 bits here.
#ifndef DOS_STDIO_H
#define DOS_STDIO_H

#include <stddef.h>

typedef struct DosStream FILE;

#define EOF (-1)
#define SEEK_SET 0
#define SEEK_END 2

extern "C" {
extern FILE* const stdout;
extern FILE* const stderr;

FILE* fopen(const char* path, const char* mode);
int fclose(FILE* stream);
size_t fread(void* data, size_t size, size_t count, FILE* stream);
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream);
int fseek(FILE* stream, long offset, int whence);
long ftell(FILE* stream);
int fflush(FILE* stream);
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int sprintf(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
int snprintf(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int fputs(const char* text, FILE* stream);
int putchar(int c);
int remove(const char* path);
}

#endif
