// pixtak's main flow: the import of one icon file, image by image.
#ifndef PIXTAK_IMPORT_ICON_FILE_H
#define PIXTAK_IMPORT_ICON_FILE_H

#include "pixtak/icon_file.h"

#include <cstdint>
#include <cstdio>

// Imports every image of the icon file at path: for each one the image is
// read, reduced, composed, captured and inspected, and appended to
// "iconlib.xx" when the user says yes. Each screen is the one that filling
// the screen first would give; only the first image's turn fills it, the
// others draw what differs from the screen before. 0 when every image has
// been offered; 1 after the first failure, whose message is on standard
// output. Runs in the 640x480 mode and leaves the screen in it.
int16_t ImportIconFile(const char* path);

// Writes why a read of the icon file at path failed, with the values the
// image holds for its message; nothing for kIconRead.
void WriteReadFailure(IconReadResult result, const char* path, const IconImage* image);

// Which images the imports offer from now on: every one (0, the default),
// or those for which take is nonzero. take is asked before each image, with
// the file open, its directory read, and the stream where the import left
// it, where it must leave it again.
void ChooseImportedImages(int (*take)(FILE* file, const ICONDIR* dir, int16_t index));

#endif
