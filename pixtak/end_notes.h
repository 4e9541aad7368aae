// Why pixtak ends without an import, told on standard error
// (platform/error_output.h) so that standard output keeps its bytes and
// the reason still reaches the screen when that output is redirected.
// A note found while the screen is in graphics mode would vanish with the
// mode; it is kept until WriteKeptEndNote, after the return to text mode.
#ifndef PIXTAK_END_NOTES_H
#define PIXTAK_END_NOTES_H

#include <cstdint>

void NoteNoAdapter(void);
void NoteTooLittleVideoMemory(int memory_kb, int needed_kb);
// Kept for WriteKeptEndNote.
void NoteNoImages(int16_t count);
void WriteKeptEndNote(void);

#endif
