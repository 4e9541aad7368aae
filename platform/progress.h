// A sign of life while the program reads or decodes without a key wait:
// the work calls ProgressStep often (for every row, every block), and the
// watcher given to ProgressWatch runs whenever kProgressEveryMs have passed
// since it was given or last ran, so that a long step shows that it moves.
#ifndef PLATFORM_PROGRESS_H
#define PLATFORM_PROGRESS_H

enum { kProgressEveryMs = 250 };

// show runs from the work's ProgressStep calls; 0 stops watching.
void ProgressWatch(void (*show)(void));
void ProgressStep(void);

#endif
