// Adler-32 (adler32.h) of the host build (DOS: platform/dos/adler32.cpp). Both sums stay below 2^32 for kAdlerRun bytes from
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
    for (; step >= 16; step -= 16) {
      low += bytes[0]; high += low;
      low += bytes[1]; high += low;
      low += bytes[2]; high += low;
      low += bytes[3]; high += low;
      low += bytes[4]; high += low;
      low += bytes[5]; high += low;
      low += bytes[6]; high += low;
      low += bytes[7]; high += low;
      low += bytes[8]; high += low;
      low += bytes[9]; high += low;
      low += bytes[10]; high += low;
      low += bytes[11]; high += low;
      low += bytes[12]; high += low;
      low += bytes[13]; high += low;
      low += bytes[14]; high += low;
      low += bytes[15]; high += low;
      bytes += 16;
    }
    for (; step > 0; --step) {
      low += *bytes++;
      high += low;
    }
    low %= kAdlerBase;
    high %= kAdlerBase;
  }
  return (high << 16) | low;
}
