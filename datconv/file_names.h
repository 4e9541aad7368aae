// The data files datconv works on, all by bare name in the current
// directory.
#ifndef DATCONV_FILE_NAMES_H
#define DATCONV_FILE_NAMES_H

const char kMainName[] = "MAIN.XX";         // menu titles
const char kProgramsName[] = "PROGRAMS.XX";  // program entries
const char kMainNewName[] = "MAIN4.XX";      // version 4 titles while written
const char kProgramsNewName[] = "PROG4.XX";  // version 4 entries while written
const char kMainOldName[] = "MAINOLD.XX";    // version 3 titles afterwards
const char kProgramsOldName[] = "PROGOLD.XX";  // version 3 entries afterwards

#endif
