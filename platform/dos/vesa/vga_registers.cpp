#include "platform/dos/vesa/vga_registers.h"

#include "platform/dos/vesa/port_io.h"
#include "platform/dos/vesa/vesa_bios.h"

uint16_t CrtcIndexPort(void) {
  return (PortRead(0x3CC) & 0x01) ? 0x3D4 : 0x3B4;
}

uint8_t ReadIndexed(uint16_t index_port, uint8_t index) {
  PortWrite(index_port, index);
  return PortRead((uint16_t)(index_port + 1));
}

void WriteIndexed(uint16_t index_port, uint8_t index, uint8_t value) {
  PortWrite(index_port, index);
  PortWrite((uint16_t)(index_port + 1), value);
}

int PortBitsHold(uint16_t port, uint8_t mask) {
  uint8_t old = PortRead(port);
  uint8_t flipped = (uint8_t)(old ^ mask);
  PortWrite(port, flipped);
  int hold = PortRead(port) == flipped;
  PortWrite(port, old);
  return hold;
}

int IndexedBitsHold(uint16_t index_port, uint8_t index, uint8_t mask) {
  PortWrite(index_port, index);
  return PortBitsHold((uint16_t)(index_port + 1), mask);
}

int SetBiosModeChecked(uint8_t mode) {
  BiosSetMode(mode);
  // Some BIOSes report bit 7 of the mode number (keep video memory) back.
  return (BiosCurrentMode() & 0x7F) == mode;
}

