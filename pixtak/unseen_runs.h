// The runs without a window: the same import as in the window, drawn on a
// screen that nothing shows (platform/unseen_screen.h), each question
// answered by the run instead of a key, and what the user would see told
// as lines on standard output. Messages go into those lines.
#ifndef PIXTAK_UNSEEN_RUNS_H
#define PIXTAK_UNSEEN_RUNS_H

#include "pixtak/run_options.h"

// --list: for each image the import takes, "FILE: entry N of COUNT", the
// lines of its question screen but the question, and "Would be added." or
// the message that would end the import of that file; a blank line after
// each. A file that cannot be read at all, or a library that could not be
// added to: "FILE: " and its message. Nothing is appended. 0 when every file was read to its end, 1 otherwise.
int ListImages(const RunOptions* options);

// --yes: every image the import takes is appended as if Y were pressed,
// with the records the window's run would append. One line per image,
// "FILE: entry N of COUNT: WxH, B bits: added" or the message in place of
// "added"; a file that cannot be read at all, "FILE: " and its message.
// A failure ends that file's import and the run goes on with the next
// file, but a failed append ends the whole run. 0 when every image was
// added, 1 otherwise.
int ImportWithoutWindow(const RunOptions* options);

#endif
