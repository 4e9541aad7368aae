// NESTBACK.EXE: makes the directory that holds it the current drive and
// directory. Linked only by the DOS build; on other systems a program
// cannot change the directory of the shell that started it.
#include "nestback/help_text.h"
#include "nestback/home_switch.h"

int main(int argc, char** argv) {
  if (AnswerHelpRequest(argc, argv)) return 0;
  return RunNestback();
}
