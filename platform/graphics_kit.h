// The graphics kit pixtak draws through: a 640x480 screen of one byte per
// pixel, each byte an index into 256 colour registers of six bits per
// component. x grows to the right from 0, y downwards from 0.
//
// Drawing modes, the first argument of the point, block, box and text
// operations: 0 draws nothing, 1 sets the pixel, 2 XORs, 3 ORs, any other
// value ANDs the colour into the pixel.
//
// An ImageBlock is a byte buffer of W*H + 4 bytes: the words W-1 and H-1
// (signed 16-bit, little-endian), then the rows from the top, each left to
// right, one byte per pixel. A header of 0, 0 describes a 1x1 block.
//
// One implementation per target: a software frame on Linux (shown in a
// window or in nothing at all for tests) and the VESA adapter under DOS.
#ifndef PLATFORM_GRAPHICS_KIT_H
#define PLATFORM_GRAPHICS_KIT_H

#include <cstdint>

enum { kScreenWidth = 640, kScreenHeight = 480 };
enum { kModeNone = 0, kModeSet = 1, kModeXor = 2, kModeOr = 3, kModeAnd = 4 };
enum { kBlockHeaderBytes = 4 };
// The least video memory pixtak takes: with less it ends before leaving
// text mode, and the DOS kit refuses to set the mode.
enum { kMinimumVideoKB = 512 };

// Nonzero when a supported adapter is present; measures its memory.
int DetectAdapter(void);
// Nonzero when the target has said itself why DetectAdapter found none (the
// Linux display names what is missing); the tool says it otherwise.
int AdapterAbsenceExplained(void);
// Video memory in KB; 0 when no adapter was found.
int VideoMemoryKB(void);
// 640x480 with 256 colours, clip area the whole screen. 1 on success.
int SetMode640x480(void);
// Back to the 80x25 colour text screen.
void SetTextMode(void);
// Entries first..last of rgb (entry k at byte 3k) go to the colour
// registers unchanged; the registers keep each byte's low six bits.
// Unless 0 <= first <= last <= 255: result 0 and no change.
int SetPalette(const uint8_t* rgb, int16_t first, int16_t last);
void FillDisplay(uint8_t colour);
void DrawPoint(int16_t mode, uint8_t colour, int16_t x, int16_t y);
// Copies the rectangle, both corners included, into block; result 1. A
// corner outside the screen, x1 > x2 or y1 > y2: header 0, 0, result 0.
int GetBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* block);
void PutBlock(int16_t mode, int16_t x, int16_t y, const uint8_t* block);
// Scales source to new_width x new_height into destination, which must
// hold new_width*new_height + 4 bytes. 0 when a new length is 0 or less.
int ResizeBlock(int16_t new_width, int16_t new_height, const uint8_t* source,
                uint8_t* destination);
// One-pixel outline, corners in any order, every pixel drawn once.
void DrawBox(int16_t mode, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
             int16_t y2);
// One row of 8x14 cells from (x, y): glyph bits in the foreground, the rest
// of each cell in the background, drawn by the mode; cut at 160 characters.
void DrawText(int16_t mode, uint8_t foreground, uint8_t background,
              const char* text, int16_t x, int16_t y);

#endif
