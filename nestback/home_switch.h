// The run of nestback: find "NESTBACK.EXE" in the current directory or
// along PATH and make the directory holding it the current drive and
// directory. Under DOS that change outlives the program, for the batch file
// or command interpreter that started it. Nothing is printed.
#ifndef NESTBACK_HOME_SWITCH_H
#define NESTBACK_HOME_SWITCH_H

// The exit code: 0 when the executable was found and its drive and
// directory made current, 1 when it was not found or the switch failed.
int RunNestback(void);

#endif
