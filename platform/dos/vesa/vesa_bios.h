// What the DOS graphics kit asks of the video BIOS and of video memory: the
// VESA BIOS functions of INT 10h, the plain BIOS mode calls, and the bytes
// of video memory seen through a window segment. The real-mode implementation is vesa_bios.cpp;
// host tests link an emulated adapter in its place.
//
// Window memory: the caller names the window's segment and an offset in it
// and never lets offset + count pass the end of the window; a span that
// crosses a bank border is split by the caller.
#ifndef PLATFORM_DOS_VESA_VESA_BIOS_H
#define PLATFORM_DOS_VESA_VESA_BIOS_H

#include <cstdint>

// The AX value a VESA BIOS function gives back when it succeeded.
enum { kVesaSuccess = 0x004F };
enum { kVesaControllerInfoBytes = 512, kVesaModeInfoBytes = 256 };

// INT 10h AX=4F00h: the controller information block into info (512
// bytes). Returns the BIOS's AX.
uint16_t VesaGetControllerInfo(uint8_t* info);
// INT 10h AX=4F01h: the mode information block of mode into info (256
// bytes). Returns the BIOS's AX.
uint16_t VesaGetModeInfo(uint16_t mode, uint8_t* info);
// INT 10h AX=4F02h. Returns the BIOS's AX.
uint16_t VesaSetMode(uint16_t mode);
// INT 10h AX=4F05h, BH=0: window (0 = A, 1 = B) to position (in
// granularity units). Returns the BIOS's AX.
uint16_t VesaSetWindow(uint8_t window, uint16_t position);
// INT 10h AH=00h: the BIOS video mode mode (3 is the 80x25 colour text
// screen).
void BiosSetMode(uint8_t mode);
// INT 10h AH=0Fh: the BIOS video mode now set.
uint8_t BiosCurrentMode(void);
// INT 10h AX=1130h, BH=06h: where the BIOS keeps its 8x16 font, 16 bytes a
// character from the first, bit 7 of a row the leftmost pixel.
void BiosFont8x16(uint16_t* segment, uint16_t* offset);

// Window memory at segment:offset.
void WindowFill(uint16_t segment, uint32_t offset, uint8_t colour,
                uint32_t count);
void WindowWrite(uint16_t segment, uint32_t offset, const uint8_t* source,
                 uint32_t count);
void WindowRead(uint16_t segment, uint32_t offset, uint8_t* destination,
                uint32_t count);
uint8_t WindowPeek(uint16_t segment, uint32_t offset);
void WindowPoke(uint16_t segment, uint32_t offset, uint8_t value);

// rows rows of width bytes, pitch apart in window memory from offset and
// stride apart in memory: the block moves of PutBlock and GetBlock, each
// row one string move. The whole rectangle lies inside the window; width
// and rows are at least 1.
void WindowWriteRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                     const uint8_t* source, uint32_t width, uint32_t stride,
                     uint32_t rows);
void WindowReadRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                    uint8_t* destination, uint32_t width, uint32_t stride,
                    uint32_t rows);
// colour into rows bytes (at least 1) pitch apart from offset: a column of
// a box's side. All of them lie inside the window.
void WindowFillColumn(uint16_t segment, uint32_t offset, uint32_t pitch,
                      uint8_t colour, uint32_t rows);

// colour into rows rows of width bytes (both at least 1) pitch apart from
// offset: the rows a fill stores again. All of them lie inside the window.
void WindowFillRows(uint16_t segment, uint32_t offset, uint32_t pitch, uint8_t colour,
                    uint32_t width, uint32_t rows);

// Rows row_first..row_end-1 of the 8x14 cells of text[0..cells) in the
// colours of patterns (platform/common/text_rows.h), straight into window
// memory: glyph row k of cell i at offset + (k - row_first) * pitch + 8 * i.
// The whole rectangle lies inside the window.
void WindowDrawGlyphRows(uint16_t segment, uint32_t offset, uint32_t pitch,
                         const char* text, uint32_t cells, int row_first,
                         int row_end, const uint32_t patterns[16]);

// All 14 glyph rows of the cells of text[0..cells) as WindowDrawGlyphRows
// draws them, onto cells that hold the background of patterns already:
// the pairs of rows 0-1 and 12-13, blank in most glyphs, are stored only
// where the glyph has pixels there.
void WindowDrawGlyphsOverBackground(uint16_t segment, uint32_t offset, uint32_t pitch,
                                    const char* text, uint32_t cells,
                                    const uint32_t patterns[16]);

#endif
