// Which images of each file the import offers, after --entries and --best:
// every one for the plain command line.
#ifndef PIXTAK_IMAGE_CHOICE_H
#define PIXTAK_IMAGE_CHOICE_H

#include "pixtak/icon_file.h"
#include "pixtak/run_options.h"

#include <cstdio>

// Sets the import's choice (pixtak/import_icon_file.h) for the run of
// options, which must outlive it.
void ChooseImages(const RunOptions* options);
// taken is told of each image the choice takes, before it is read (0: of
// none).
void WatchTakenImages(void (*taken)(FILE* file, const ICONDIR* dir, int16_t index));

// The entry of the directory that suits a 32x32 record best among those
// for which chosen is nonzero: a 32x32 one, else the smallest of those at
// least 32 on both sides, else the largest; among equal sizes the one of
// most bits per pixel, then the first. -1 when none is chosen or the
// entries cannot be read. The stream is left where it stood.
int16_t BestEntry(FILE* file, const ICONDIR* dir, const RunOptions* options);

#endif
