// Where the software screen is shown on Linux: a desktop window, or nothing
// at all in tests. The software graphics kit opens and closes it with the
// graphics mode and hands it the frame to show; the console presents that
// frame whenever the program waits for a key, which is the only time the
// user needs to see it. The display only reads the frame it is handed and
// never calls the kit. The tools never call these.
#ifndef PLATFORM_DISPLAY_H
#define PLATFORM_DISPLAY_H

struct SoftScreen;

// Nonzero when a screen can be opened.
int DisplayAvailable(void);
// Opens the 640x480 view of screen, which stays the frame shown until
// DisplayClose; 1 on success.
int DisplayOpen(const SoftScreen& screen);
// Closes it again; harmless when it is not open.
void DisplayClose(void);
// Shows the frame handed to DisplayOpen as it stands now; nothing when the
// view is not open.
void DisplayPresent(void);
// Nonzero when the view is the user's screen, beside a terminal that took
// the program's standard output, so that the kit draws that output into
// the frame as a DOS screen would show it (platform/output_screen.h); zero
// for views that only test the frame.
int DisplayShowsOutput(void);

#endif
