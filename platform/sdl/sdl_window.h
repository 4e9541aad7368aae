// What the keyboard side of the desktop window shares with the window side,
// and the window's rules: the whole scale factor, the frame's place in a
// resized window and the colour levels.
#ifndef PLATFORM_SDL_SDL_WINDOW_H
#define PLATFORM_SDL_SDL_WINDOW_H

#include <cstdint>

union SDL_Event;

// Nonzero while the window of DisplayOpen is open.
int SdlWindowOpen(void);
// Nonzero when the event tells that the window of DisplayOpen was destroyed
// by another program on the desktop (the X server sends nothing else then).
int SdlWindowDestroyed(const SDL_Event& event);
// The window lost its picture (uncovered, restored): draw it again at the
// next wait.
void SdlWindowDamaged(void);

// The whole factor by which a 640x480 frame is scaled on a desktop whose
// usable area is width x height: the largest that fits with room for a
// title bar, at least 1.
int SdlScaleForDesktop(int width, int height);
// The whole factor by which the frame is shown in a window of width x
// height (after the user resized it): the largest that fits, at least 1.
int SdlFitFactor(int width, int height);
// Where a frame side of frame_side pixels begins in a window side of
// window_side so that it is centred; 0 where it does not fit.
int SdlFrameOffset(int window_side, int frame_side);
// A six-bit colour register level (0..63) as an eight-bit level (0..255).
uint8_t SdlEightBitLevel(uint8_t six_bit);

#endif
