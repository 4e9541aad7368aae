// A console whose keys come from a script that a test loads, so that a run
// of pixtak can be answered without a keyboard. The characters are given in
// order to ConsoleReadChar; ConsoleKeyAvailable is nonzero while any remain.
//
// The script stands for keys each typed while its question is on screen, so
// a discard drops none of them; a 3 (Ctrl+C) read from it is a break.
//
// Running out is a fault of the test, never a wait: ConsoleReadChar on an
// empty script, or a long run of ConsoleKeyAvailable polls on an empty
// script with no read between them (a wait loop that would never end),
// prints what happened on standard error and aborts the test program.
#ifndef TESTS_SUPPORT_SCRIPTED_CONSOLE_H
#define TESTS_SUPPORT_SCRIPTED_CONSOLE_H

#include <cstddef>
#include <functional>

// Replaces the script by the characters of keys (up to its NUL).
void ScriptedConsoleLoad(const char* keys);
// Replaces the script by count bytes, NULs included (a function key is 0,
// then its scan code).
void ScriptedConsoleLoadBytes(const unsigned char* keys, size_t count);
// Characters not yet read.
size_t ScriptedConsoleRemaining(void);
// Characters read since the last load.
size_t ScriptedConsoleReads(void);
// Runs before every read of a character until the next load, as where the
// program waits and the user looks at the screen; empty for none.
void ScriptedConsoleBeforeEachRead(std::function<void()> look);

#endif
