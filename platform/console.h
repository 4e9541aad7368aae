// The keyboard as pixtak asks it: a test for a waiting key and a read of one
// character without echo. A key that arrives as several characters (function
// and cursor keys: 0, then the scan code) gives them to successive reads.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

// Nonzero when a character can be read without waiting.
int ConsoleKeyAvailable(void);
// Waits for and returns the next character (0-255), not echoed.
int ConsoleReadChar(void);

#endif
