// NESTBACK.EXE: makes the directory that holds it the current drive and
// directory. Linked only by the DOS build; on other systems a program
// cannot change the directory of the shell that started it.
#include "nestback/home_switch.h"

int main(void) { return RunNestback(); }
