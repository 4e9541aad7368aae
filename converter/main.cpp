// datconv: converts the menu shell's data files in the current directory
// from the version 3 to the version 4 layout. Takes no arguments; any given
// are ignored.
#include "converter/conversion_run.h"

int main(void) { return RunConversion(); }
