// One whole run of datconv in the current directory: recognise the
// version 3 pair "MAIN.XX" and "PROGRAMS.XX", write their version 4 forms to
// "MAIN4.XX" and "PROG4.XX", and swap the files by four renames so that the
// old ones become "MAINOLD.XX" and "PROGOLD.XX". Reports on standard output.
#ifndef DATCONV_CONVERSION_RUN_H
#define DATCONV_CONVERSION_RUN_H

// The exit code: 0 after a conversion, 1 after any failure. A failure
// leaves the version 3 data under its old names, unless a rename could not
// be undone, in which case the report says which file holds which data.
int RunConversion(void);

// The checks of a run without its changes: reads the pair (where an
// interrupted swap left it, if one did) and says on standard output what a
// conversion would do, every entry whose path would be cut among it.
// Creates, writes and renames nothing. 0 when a conversion would succeed,
// 1 when not.
int RunDryConversion(void);

#endif
