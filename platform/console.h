// The keyboard as pixtak asks it: a test for a waiting key and a read of one
// character without echo. A key that arrives as several characters (function
// and cursor keys: 0, then the scan code) gives them to successive reads.
//
// The break keys (Ctrl+C, Ctrl+Break) are no characters to answer with:
// once caught, they are noted, and a read that meets one gives 3, the
// character of Ctrl+C, so that a wait for a key ends on it.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

enum { kConsoleBreakCharacter = 3 };

// Nonzero when a character can be read without waiting.
int ConsoleKeyAvailable(void);
// Waits for and returns the next character (0-255), not echoed.
int ConsoleReadChar(void);
// Drops every key typed so far, so that only keys pressed from now on are
// read; a break among them is still noted. The scan code of a key whose
// first character was read stays for the next read.
void ConsoleDiscardKeys(void);
// From now on to the end of the program a break is noted for
// ConsoleBreakRequested instead of ending the program where it stands.
void ConsoleCatchBreaks(void);
// Nonzero once a break key was pressed (read, waiting or discarded).
int ConsoleBreakRequested(void);

#endif
