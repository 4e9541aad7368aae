// Header words of an ImageBlock: W-1 and H-1 as signed 16-bit little-endian
// words at offsets 0 and 2, the pixel rows from offset 4. Read and written
// byte by byte so that the layout never depends on the host's structs.
#ifndef PLATFORM_COMMON_IMAGE_BLOCK_H
#define PLATFORM_COMMON_IMAGE_BLOCK_H

#include <cstdint>

// The signed 16-bit little-endian word at block[offset], block[offset + 1].
int16_t ReadBlockWord(const uint8_t* block, int offset);
void WriteBlockWord(uint8_t* block, int offset, int16_t value);

// Width and height from the header: word + 1 each. A header word below 0
// gives 0 or less; callers treat that as an empty block.
long BlockWidth(const uint8_t* block);
long BlockHeight(const uint8_t* block);

// Writes the header of a width x height block (width-1, height-1).
void WriteBlockSize(uint8_t* block, int16_t width, int16_t height);

#endif
