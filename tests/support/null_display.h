// A display that shows nothing, for tests of the software kit and of the
// tools drawn on it: a test chooses whether a screen is available and
// whether opening it succeeds, and reads how often it was opened, closed
// and presented.
#ifndef TESTS_SUPPORT_NULL_DISPLAY_H
#define TESTS_SUPPORT_NULL_DISPLAY_H

struct NullDisplayCounts {
  int opens;     // successful DisplayOpen calls
  int closes;    // DisplayClose calls, open or not
  int presents;  // DisplayPresent calls
};

// Available, opening succeeds, closed, all counts 0.
void NullDisplayReset(void);
// What DisplayAvailable answers from now on.
void NullDisplaySetAvailable(int available);
// Whether DisplayOpen succeeds from now on (it also fails while the
// display is unavailable).
void NullDisplaySetOpenSucceeds(int succeeds);
NullDisplayCounts NullDisplayGetCounts(void);
// Nonzero between a successful DisplayOpen and the next DisplayClose.
int NullDisplayIsOpen(void);
// Whether the display stands for the user's screen, whose frame shows
// standard output (DisplayShowsOutput while open); 0 after a reset.
void NullDisplaySetShowsOutput(int shows);

#endif
