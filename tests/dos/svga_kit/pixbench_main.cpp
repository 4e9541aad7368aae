// PIXBENCH [/T:TICKS] FILE...: the speed of pixtak's turn of an image
// under DOS.
//
// Imports the named icon files again and again on the VESA screen, each
// image the whole way (read, reduce, compose, capture, question screen,
// and the fill of the screen for the first image of a file, as pixtak does
// it), with every question answered 'n' at once by the console beside
// this file, until at least ten seconds have passed on the BIOS tick
// counter (0040:006Ch, 18.2 ticks a second), or the TICKS of /T:TICKS
// (1 to 65535), which runs that use its imports as a workload rather than
// a measure take. Then it returns to text mode and reports the images,
// the ticks and the milliseconds per image.
#include "platform/graphics_kit.h"
#include "pixtak/import_icon_file.h"

#include <cstdint>
#include <cstdio>

long PixbenchImagesShown(void);

namespace {

const uint32_t kMinimumTicks = 182;

// The TICKS of an argument "/T..." that is "/T:TICKS", or 0 when it is
// malformed or out of range.
uint32_t TickBudget(const char* argument) {
  if (argument[2] != ':' || argument[3] == '\0') return 0;
  uint32_t ticks = 0;
  for (const char* digit = argument + 3; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return 0;
    ticks = ticks * 10 + (uint32_t)(*digit - '0');
    if (ticks > 65535) return 0;
  }
  return ticks;
}

uint32_t BiosTicks(void) {
  uint32_t ticks;
  __asm__ volatile(
      "mov %w1, %%fs\n\t"
      "movl %%fs:0x6C, %0"
      : "=r"(ticks)
      : "r"(0x40)
      : "memory");
  return ticks;
}

// Waits for the counter to step, so that timing starts on a tick's edge.
uint32_t NextTick(void) {
  uint32_t now = BiosTicks();
  while (BiosTicks() == now) {
  }
  return BiosTicks();
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t budget = kMinimumTicks;
  int first = 1;
  if (argc > 1 && argv[1][0] == '/' && (argv[1][1] == 'T' || argv[1][1] == 't')) {
    budget = TickBudget(argv[1]);
    first = 2;
  }
  if (argc <= first || budget == 0) {
    fputs("PIXBENCH [/T:TICKS] FILE...\n", stdout);
    return 1;
  }
  if (!DetectAdapter() || VideoMemoryKB() < kMinimumVideoKB) {
    fputs("No VESA adapter with 512 KB of video memory.\n", stdout);
    return 1;
  }
  SetMode640x480();
  uint32_t start = NextTick();
  uint32_t elapsed = 0;
  long rounds = 0;
  int failed = 0;
  while (!failed && elapsed < budget) {
    for (int i = first; i < argc && !failed; ++i) {
      if (ImportIconFile(argv[i]) != 0) failed = i;
    }
    ++rounds;
    elapsed = BiosTicks() - start;
  }
  SetTextMode();
  if (failed) {
    printf("\nImport of %s failed.\n", argv[failed]);
    return 1;
  }
  long images = PixbenchImagesShown();
  if (images == 0) {
    fputs("No image was shown.\n", stdout);
    return 1;
  }
  // 18.2 ticks a second: a tick is 10000 / 182 milliseconds.
  unsigned long ms_per_image =
      (unsigned long)((elapsed * 10000UL + 91UL * (unsigned long)images) /
                      (182UL * (unsigned long)images));
  printf("%ld images in %ld rounds, %lu ticks: %lu ms per image\n", images,
         rounds, (unsigned long)elapsed, ms_per_image);
  return 0;
}
