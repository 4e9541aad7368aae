// Adler-32 (adler32.h). Both sums stay below 2^32 for kAdlerRun bytes from
// sums below the base, so the modulo, two divisions, is taken once a run;
// within it each byte costs a load and two adds, sixteen to a loop turn.
#include "platform/png/adler32.h"

namespace {

enum : uint32_t { kAdlerBase = 65521, kAdlerRun = 5552 };

}  // namespace

uint32_t Adler32Update(uint32_t adler, const uint8_t* bytes, uint32_t count) {
  uint32_t low = adler & 0xFFFF;
  uint32_t high = adler >> 16;
  while (count > 0) {
    uint32_t step = count < kAdlerRun ? count : kAdlerRun;
    count -= step;
    for (; step > 0; --step) {
      low += *bytes++;
      high += low;
    }
    low %= kAdlerBase;
    high %= kAdlerBase;
  }
  return (high << 16) | low;
}
