// A run of pixtak that shows no screen: the graphics kit draws and captures
// as always, but into a screen that no window shows and no user answers,
// so that icons are listed or imported from a script, without a desktop.
// The software kit on Linux offers it; under DOS the one screen is the
// adapter's, and PIXTAK keeps its one-file command line.
#ifndef PLATFORM_UNSEEN_SCREEN_H
#define PLATFORM_UNSEEN_SCREEN_H

// Nonzero where the kit can draw on a screen that nothing shows.
int UnseenScreenOffered(void);
// While use is nonzero the kit needs no display: DetectAdapter finds its
// adapter and SetMode640x480 sets the mode without opening a window; 0
// puts the display back. Nothing where UnseenScreenOffered is 0.
void UseUnseenScreen(int use);

#endif
