// A clock for signs of life during long work: milliseconds from some fixed
// moment, in steps as fine as the target has (55 ms under DOS).
#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include <cstdint>

uint32_t ClockMilliseconds(void);

#endif
