// The VGA's register conventions that the chipset probes and bank switches
// build on: index/data port pairs, a test whether register bits hold what
// is written to them, and the BIOS mode set checked afterwards.
#ifndef PLATFORM_DOS_VESA_VGA_REGISTERS_H
#define PLATFORM_DOS_VESA_VGA_REGISTERS_H

#include <cstdint>

enum { kGraphicsIndex = 0x3CE, kDacWriteIndex = 0x3C8, kDacData = 0x3C9 };

// The CRT controller's index port: 3D4h on a colour adapter, 3B4h on a
// monochrome one (bit 0 of the miscellaneous output register, 3CCh).
uint16_t CrtcIndexPort(void);

// Register index of the pair at index_port (data at index_port + 1).
uint8_t ReadIndexed(uint16_t index_port, uint8_t index);
void WriteIndexed(uint16_t index_port, uint8_t index, uint8_t value);

// 1 when the register at port reads back as written with the bits of mask
// flipped; the register ends as found.
int PortBitsHold(uint16_t port, uint8_t mask);
// The same for register index of the pair at index_port, which is left
// selected: the caller puts the index port back.
int IndexedBitsHold(uint16_t index_port, uint8_t index, uint8_t mask);

// Sets BIOS mode mode; 1 when the BIOS reports it set afterwards.
int SetBiosModeChecked(uint8_t mode);

#endif
