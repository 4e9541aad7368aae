// The screen of the 640x480 mode with 256 colours as linear video memory:
// pixel (x, y) lies at address y * pitch + x, reached bank by bank through
// the adapter's read and write windows. The adapter side (vesa_adapter.cpp)
// sets it up and moves the windows; the drawing operations
// (vesa_drawing.cpp) see only these addresses.
//
// Every operation here splits its bytes at window borders itself and moves
// a window only when an address falls outside what it shows, so a span
// costs at most one bank switch per window it touches.
#ifndef PLATFORM_DOS_VESA_VESA_SCREEN_H
#define PLATFORM_DOS_VESA_VESA_SCREEN_H

#include <cstdint>

// Nonzero between a successful SetMode640x480 and SetTextMode.
int ScreenActive(void);
// The adapter kind DetectAdapter found (screen_banks.h).
int ScreenAdapterKind(void);
// How many times the mode has been set: a new count is a screen whose BIOS
// cursor stands at the top left again.
uint32_t ScreenModeSets(void);
// The address of pixel (x, y); x and y must lie on the screen.
uint32_t ScreenAddress(long x, long y);

void ScreenFill(uint32_t address, uint8_t colour, uint32_t count);
// The whole screen in colour: only the rows drawn since the last such fill
// when that was in the same colour (or since the mode set cleared it, for
// colour 0).
void ScreenFillScreen(uint8_t colour);
void ScreenWrite(uint32_t address, const uint8_t* source, uint32_t count);
void ScreenRead(uint32_t address, uint8_t* destination, uint32_t count);
// rows rows of width bytes from address down, one pitch apart, from (into)
// memory rows stride apart: as many rows at once as lie wholly in the
// window, a row that crosses its end split as ScreenWrite (ScreenRead)
// splits it. width and rows may be 0.
void ScreenWriteRows(uint32_t address, const uint8_t* source, uint32_t width,
                     uint32_t stride, uint32_t rows);
void ScreenReadRows(uint32_t address, uint8_t* destination, uint32_t width,
                    uint32_t stride, uint32_t rows);
// count bytes of source to (x, y) on, in one row that the caller has
// clipped to the screen; nothing while no mode is set. The path of the
// composition's one-row blocks: one call between PutBlock and the move.
void ScreenPutRow(long x, long y, const uint8_t* source, uint32_t count);
// colour into rows rows of width bytes from address down, all on the
// screen; width and rows at least 1.
void ScreenFillRows(uint32_t address, uint8_t colour, uint32_t width, uint32_t rows);
// colour into rows pixels one pitch apart from address down.
void ScreenFillColumn(uint32_t address, uint8_t colour, uint32_t rows);
uint8_t ScreenPeek(uint32_t address);
void ScreenPoke(uint32_t address, uint8_t value);

// Glyph rows row_first, row_first + 1, ... below row_end of the cells
// text[0..cells) from address down (WindowDrawGlyphRows), as many as lie
// wholly in the window that holds address. Returns how many were drawn:
// 0 when the first row itself crosses the window's end.
// background is the colour of patterns' clear bits: where every row of
// the cells is known to hold it, the rows blank in a glyph are not stored.
int ScreenGlyphRows(uint32_t address, const char* text, uint32_t cells,
                    int row_first, int row_end, uint8_t background,
                    const uint32_t patterns[16]);

#endif
