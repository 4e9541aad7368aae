// The adapter's I/O ports, one byte at a time: the colour registers and the
// chipset registers that identify an adapter and switch its banks. The
// real-mode implementation is port_io.cpp; host tests link an emulated
// adapter in its place.
#ifndef PLATFORM_DOS_VESA_PORT_IO_H
#define PLATFORM_DOS_VESA_PORT_IO_H

#include <cstdint>

uint8_t PortRead(uint16_t port);
void PortWrite(uint16_t port, uint8_t value);

#endif
