// Memory and string functions of the DOS runtime.
#ifndef DOS_STRING_H
#define DOS_STRING_H

#include <stddef.h>

extern "C" {
void* memset(void* dest, int value, size_t count);
void* memcpy(void* dest, const void* src, size_t count);
void* memmove(void* dest, const void* src, size_t count);
int memcmp(const void* a, const void* b, size_t count);
size_t strlen(const char* text);
void* memchr(const void* data, int c, size_t count);
char* strcpy(char* dest, const char* src);
char* strncpy(char* dest, const char* src, size_t count);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t count);
char* strchr(const char* text, int c);
char* strcat(char* dest, const char* src);
}

#endif
