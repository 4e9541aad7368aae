// Whether the return to text mode loses what standard output showed: only
// when it is the console, by the device information word of handle 1.
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "tests/dos/fake_dos_calls.h"

namespace {

TEST(DosTextScreen, OnlyTheConsoleLosesItsOutput) {
  struct {
    int information;
    bool lost;
    const char* what;
  } cases[] = {
      {0x80D3, true, "the console (CON: input, output, device)"},
      {0x0082, true, "a device with the console-output bit"},
      {0x0002, false, "a file on drive C (bits 0-5 are its drive)"},
      {0x0000, false, "a file on drive A"},
      {0x0084, false, "the NUL device"},
      {0x00C0, false, "another character device"},
      {-1, false, "a handle DOS refuses"},
  };
  for (const auto& c : cases) {
    ResetFakeDos().output_device_information = c.information;
    EXPECT_EQ(TextModeLosesOutput() != 0, c.lost) << c.what;
  }
}

}  // namespace
