// What pixtak writes to standard output while the screen is in graphics
// mode, on that screen as well. Under DOS the output of a program goes to
// the console, and the BIOS draws it at its cursor in the graphics mode too:
// from the top left, 8x16 cells of its own font, glyphs in colour 15 on
// colour 0, 80 cells to a row. Where the BIOS draws nothing in that mode,
// or the screen is a window beside the terminal, the kit draws it so.
#ifndef PLATFORM_OUTPUT_SCREEN_H
#define PLATFORM_OUTPUT_SCREEN_H

enum {
  kOutputCellWidth = 8,
  kOutputCellHeight = 16,
  kOutputColumns = 80,
  kOutputInk = 15,
  kOutputPaper = 0
};

// text has just gone to standard output: shown on the screen where the
// target would not show it itself; nothing outside the graphics mode.
void ShowOutputOnScreen(const char* text);

#endif
