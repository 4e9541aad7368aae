// Flat real mode: real mode with segment limits of 4 GB.
//
// g++ -m16 code addresses memory by 32-bit offsets from DS (ES for string
// instructions, SS for the stack), but in real mode the processor refuses
// an offset beyond FFFFh. The limit is part of the hidden descriptor that
// every segment register caches, and real mode keeps it when a segment
// register is loaded; only protected mode sets it. So a short trip into
// protected mode, loading DS, ES, FS, GS and SS from a descriptor of 4 GB,
// and back, leaves every offset usable: memory beyond the program's
// segment, conventional or extended, is then reached by an ordinary
// pointer of value (linear address - DS * 16).
//
// Under a virtual-8086 monitor (the protection bit of the machine status
// word is set while the program runs real-mode code) the limits cannot be
// raised, and nothing is changed.
#ifndef PLATFORM_DOS_FLAT_MODE_H
#define PLATFORM_DOS_FLAT_MODE_H

#include <cstdint>

// 1 when the program runs under a virtual-8086 monitor.
int InVirtual8086Mode(void);

// Raises the limits of DS, ES, FS, GS and SS to 4 GB. Needs DS = ES = SS
// (the program's data segment) and a 386 or later; interrupts are off for
// the few instructions in protected mode. 1 when done (also when already
// done), 0 under a virtual-8086 monitor.
int EnterFlatMode(void);

// The linear address of the byte at offset 0 of DS.
uint32_t DataSegmentBase(void);

#endif
