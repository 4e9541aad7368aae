// Where the software screen is shown on Linux: a desktop window, or nothing
// at all in tests. The software graphics kit opens and closes it with the
// graphics mode; the console presents the frame whenever the program waits
// for a key, which is the only time the user needs to see it. The tools
// never call these.
#ifndef PLATFORM_DISPLAY_H
#define PLATFORM_DISPLAY_H

// Nonzero when a screen can be opened.
int DisplayAvailable(void);
// Opens the 640x480 view of the software screen; 1 on success.
int DisplayOpen(void);
// Closes it again; harmless when it is not open.
void DisplayClose(void);
// Shows the software screen as it stands now.
void DisplayPresent(void);

#endif
