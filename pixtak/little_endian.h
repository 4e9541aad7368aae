// Little-endian fields of the icon file, read byte by byte so that the
// layout in memory never has to match the layout in the file.
#ifndef PIXTAK_LITTLE_ENDIAN_H
#define PIXTAK_LITTLE_ENDIAN_H

#include <cstdint>

inline uint16_t ReadLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t ReadLeSigned16(const uint8_t* p) {
  return static_cast<int16_t>(ReadLe16(p));
}

inline int32_t ReadLeSigned32(const uint8_t* p) {
  uint32_t value = static_cast<uint32_t>(p[0]) |
                   (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) |
                   (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(value);
}

#endif
