// Keeps the user's break key (Ctrl+Break, Ctrl+C) from ending the program
// in the middle of a swap of files by several renames.
#ifndef PLATFORM_BREAK_HOLD_H
#define PLATFORM_BREAK_HOLD_H

// From now on to the end of the program a break is only noted: the program
// goes on and ends as it would have.
void HoldBreakToEnd(void);
// True when a break came while it was held.
bool BreakWasHeld(void);

#endif
