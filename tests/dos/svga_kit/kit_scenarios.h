// Drawing scenarios run through platform/graphics_kit.h alone, so that the
// same calls can be made on the software kit and on the DOS kit and their
// screens compared pixel for pixel. Each begins on a freshly set mode with
// every colour register 0.
#ifndef TESTS_DOS_SVGA_KIT_KIT_SCENARIOS_H
#define TESTS_DOS_SVGA_KIT_KIT_SCENARIOS_H

struct KitScenario {
  const char* name;
  void (*run)(void);
};

extern const KitScenario kKitScenarios[];
extern const int kKitScenarioCount;

// Sets the mode, clears the colour registers and runs scenario index.
// Returns SetMode640x480's result.
int RunKitScenario(int index);

#endif
