// The pictures of the end-to-end runs, as images for the importer tests'
// icon writer (tests/pixtak/icon_writer.h), which stores them.
#ifndef TESTS_E2E_ICON_FIXTURE_H
#define TESTS_E2E_ICON_FIXTURE_H

#include "tests/pixtak/icon_writer.h"

// A width x height image whose pixels and mask follow a pattern that
// differs with seed, so that every image of a file shows differently.
TestImage PatternImage(int width, int height, int bits, int seed);
// A 32x32 face on a transparent background: the screenshot for the docs.
TestImage FaceImage();

#endif
