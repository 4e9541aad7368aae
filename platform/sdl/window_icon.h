// The window's icon, made from the demo's icon file (see
// tests/pixtak/make_window_icon.cpp): 32x32 pixels of red, green, blue and
// alpha bytes, rows from the top.
#ifndef PLATFORM_SDL_WINDOW_ICON_H
#define PLATFORM_SDL_WINDOW_ICON_H

#include <cstdint>

enum { kWindowIconSide = 32 };
extern const uint8_t kWindowIconRgba[kWindowIconSide * kWindowIconSide * 4];

#endif
