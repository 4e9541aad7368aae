// The two text rules of the conversion. Both work in place on a
// NUL-terminated text and look at single bytes of the code page only.
#ifndef DATCONV_TEXT_RULES_H
#define DATCONV_TEXT_RULES_H

// Turns the blanks (0x20 only; tabs and other bytes stay) at the end of the
// text into NUL.
void TrimTrailingBlanks(char* text);

// Turns "a" to "z" into "A" to "Z"; every other byte, 0x80 and up included,
// stays as it is.
void ToUpperCase(char* text);

#endif
