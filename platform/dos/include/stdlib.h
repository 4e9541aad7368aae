// Heap, environment and program end of the DOS runtime.
#ifndef DOS_STDLIB_H
#define DOS_STDLIB_H

#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

extern "C" {
void* malloc(size_t size);
void free(void* block);
char* getenv(const char* name);
[[noreturn]] void exit(int status);
}

#endif
