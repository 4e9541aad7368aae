// iconlib's command line: the command, the library and the numbers.
#ifndef ICONLIB_ICONLIB_ENTRY_H
#define ICONLIB_ICONLIB_ENTRY_H

// The exit code: 0 done, 1 a failure (after its one line), 2 a command
// line that asks for nothing known (after the usage).
int IconlibEntry(int argc, char** argv);

#endif
