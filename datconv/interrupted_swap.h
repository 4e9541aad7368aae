// Puts right a swap of the data files that an earlier run did not finish
// (power loss, a kill, a crash between two of its renames).
#ifndef DATCONV_INTERRUPTED_SWAP_H
#define DATCONV_INTERRUPTED_SWAP_H

enum SwapRestore {
  kNothingToRestore,  // the files are not in a half-swapped state
  kSwapRestored,      // the version 3 pair is back under its live names
  kRestoreFailed,     // an undo failed; the report has been printed
};

// Recognises exactly the three states that the swap leaves after its
// first, second and third rename, and undoes those renames, last first, so
// that the run can convert as usual. Anything else is left alone.
SwapRestore RestoreInterruptedSwap(void);
// How many renames the interrupted swap found there has done (1 to 3), or
// 0 when the files are in no such state; changes nothing.
int FindInterruptedSwap(void);

#endif
