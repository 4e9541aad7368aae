#include "pixtak/end_notes.h"

#include "platform/error_output.h"

#include <cstdio>

namespace {

// Room for the longest note with two numbers of eleven characters each.
enum { kNoteRoom = 96 };
char g_kept[kNoteRoom];

}  // namespace

// In two lines at a word's end: in one, the 80 columns of the DOS screen
// would break it inside "chipset".
void NoteNoAdapter(void) {
  WriteError("PIXTAK needs an SVGA adapter:\n");
  WriteError("a VESA BIOS, or an ET3000, ET4000 or Paradise chipset\n");
}

void NoteTooLittleVideoMemory(int memory_kb, int needed_kb) {
  char note[kNoteRoom];
  sprintf(note, "PIXTAK needs %d KB of video memory; the adapter has %d KB\n", needed_kb,
          memory_kb);
  WriteError(note);
}

void NoteNoImages(int16_t count) {
  sprintf(g_kept, "The icon file holds no images (count %d)\n", static_cast<int>(count));
}

void WriteKeptEndNote(void) {
  if (g_kept[0] == '\0') return;
  WriteError(g_kept);
  g_kept[0] = '\0';
}
