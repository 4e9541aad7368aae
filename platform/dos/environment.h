// What a DOS program receives from its start: the environment block
// ("NAME=value" strings, each ended by NUL, the block by an empty one) and
// the command tail of the program segment prefix. Plain code.
#ifndef PLATFORM_DOS_ENVIRONMENT_H
#define PLATFORM_DOS_ENVIRONMENT_H

#include <cstddef>

// The value of the variable of exactly that name in a block of length
// bytes, or a null pointer. A string cut off by the block's end is not
// taken.
const char* FindEnvironmentValue(const char* block, size_t length,
                                 const char* name);

// The program's path, which DOS 3 and later put after the block's closing
// empty string and a word count; an empty string when there is none.
const char* ProgramPathOf(const char* block, size_t length);

// Splits a command tail (length byte's worth of text, ended by CR or NUL)
// at blanks and tabs, in place; fills words[0..] and returns their count,
// at most max_words.
int SplitCommandTail(char* tail, char** words, int max_words);

#endif
