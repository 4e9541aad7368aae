// Blocks of conventional memory from DOS, counted in paragraphs of 16
// bytes. DOS frees a program's blocks itself when the program ends.
#ifndef PLATFORM_DOS_DOS_MEMORY_H
#define PLATFORM_DOS_DOS_MEMORY_H

#include <cstdint>

// INT 21h 48h: 1 with the segment of a new block of paragraphs; 0 on
// failure, with the largest number of paragraphs DOS has in *largest.
int DosAllocate(uint32_t paragraphs, uint32_t* segment, uint32_t* largest);

// INT 21h 49h: gives the block at segment back.
void DosFree(uint32_t segment);

#endif
