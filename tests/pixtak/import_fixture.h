// What the importer's tests share: a temporary current directory for each
// test, a way to run code with its standard output captured, and a look at
// the software screen, and icon images built by hand.
#ifndef TESTS_PIXTAK_IMPORT_FIXTURE_H
#define TESTS_PIXTAK_IMPORT_FIXTURE_H

#include "pixtak/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir_;
  std::string old_dir_;
};

// Runs PixtakEntry with the arguments, the keys scripted and the display
// available; returns its result and stores its standard output in *out.
// look, when given, runs before each key is read.
int RunPixtak(const std::vector<std::string>& args, const std::string& keys,
              std::string* out, std::function<void()> look = {});

// Zeroes the image and gives it the run's limits, as for an image built
// by hand.
void ClearImage(IconImage* image);

// The pixel of the software screen at (x, y).
uint8_t ScreenAt(int x, int y);

// Whether the cells of text drawn at (x, y) in these colours are on the
// screen as they stand: they are compared with the same text drawn on a
// cleared screen, after which the screen is put back as it was.
::testing::AssertionResult TextShownAt(const char* text, int x, int y, uint8_t fg,
                                       uint8_t bg);

#endif
