// The Adler-32 of a zlib stream's output, the check the row decoder's
// inflate keeps as it hands its bytes over.
#ifndef PLATFORM_PNG_ADLER32_H
#define PLATFORM_PNG_ADLER32_H

#include <cstdint>

// The Adler-32 of the bytes before (1 for none) carried on over count more.
uint32_t Adler32Update(uint32_t adler, const uint8_t* bytes, uint32_t count);

#endif
