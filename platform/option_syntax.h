// How options are written on the command line of the platform: on Linux
// "-n" or "--dry-run", under DOS "/N" (in either case; DOS options have no
// long names). The tools name their options by a letter and a long name,
// and this layer says what the user types.
#ifndef PLATFORM_OPTION_SYNTAX_H
#define PLATFORM_OPTION_SYNTAX_H

#include <cstddef>

// Whether the argument is written as an option: on Linux it starts with
// "-", under DOS with "/".
bool IsOptionArgument(const char* argument);
// Whether the argument is the option of this (lower-case) letter and long
// name.
bool IsOptionNamed(const char* argument, char letter, const char* long_name);

// For usages: the option as a command line shows it ("-n" or "/N"), and as
// a list of options shows it ("-n, --dry-run" or "/N"); the command from
// its DOS name ("datconv" or "DATCONV"). Cut to fit `size`.
void SpellOption(char letter, const char* long_name, bool with_long_name, char* out,
                 size_t size);
void SpellCommand(const char* dos_name, char* out, size_t size);

#endif
