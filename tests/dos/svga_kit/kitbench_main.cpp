// KITBENCH [/T:TICKS] FILE...: where the time of pixtak's turn of an image
// goes under DOS, piece by piece, and what the kit's pieces cost at least.
//
// The turn is the import's own, step for step (import_icon_file.cpp): the
// palette and the opening of each file, then for each image the fill of the
// screen (a file's first image), the read with the reduction and the
// composition of each row, the capture, the erasing of the composition, the question screen, and
// the line that shows the image being read; besides, the append of the
// record to "iconlib.xx" and its sync, which PIXBENCH leaves out (its
// answers are 'n'). Each piece is timed on the timer chip's counter
// (channel 0 set to count down by one from 65536, the BIOS tick rate kept,
// 0.84 us a count) for TICKS BIOS ticks (default 182) of rounds over the
// files; the report gives each piece's microseconds per image.
//
// The floors follow: the same kit calls on fixed data, each beside the
// bare string moves or calls that do its work (window memory through the
// window calls, with no bank switch and no clipping; the DAC's data port
// written from a loop of OUTs; one DOS read of the buffered bytes), each
// repeated for a fixed count.
#include "pixtak/fixed_palette.h"
#include "pixtak/icon_compose.h"
#include "pixtak/icon_file.h"
#include "pixtak/icon_library.h"
#include "pixtak/icon_question.h"
#include "pixtak/icon_record.h"
#include "pixtak/true_colour_rows.h"
#include "platform/common/font_8x14.h"
#include "platform/common/image_block.h"
#include "platform/common/text_rows.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/stream.h"
#include "platform/dos/vesa/port_io.h"
#include "platform/dos/vesa/vesa_bios.h"
#include "platform/dos/vesa/vesa_screen.h"
#include "platform/graphics_kit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t BiosTicks(void) {
  uint32_t ticks;
  __asm__ volatile(
      "mov %w1, %%fs\n\t"
      "movl %%fs:0x6C, %0"
      : "=r"(ticks)
      : "r"(0x40)
      : "memory");
  return ticks;
}

// Channel 0 in mode 2 (rate generator) with the BIOS's divisor of 65536:
// the same interrupt rate, but a count that falls by one per input clock,
// which mode 3 does not.
void StartFineClock(void) {
  PortWrite(0x43, 0x34);
  PortWrite(0x40, 0);
  PortWrite(0x40, 0);
}

void StopFineClock(void) {
  PortWrite(0x43, 0x36);
  PortWrite(0x40, 0);
  PortWrite(0x40, 0);
}

// Timer clocks since the BIOS counter's start: ticks * 65536 plus the part
// of the running tick; read again when a tick passed during the read.
uint32_t Clock(void) {
  for (;;) {
    uint32_t before = BiosTicks();
    PortWrite(0x43, 0x00);
    uint32_t low = PortRead(0x40);
    uint32_t high = PortRead(0x40);
    if (BiosTicks() != before) continue;
    uint16_t count = (uint16_t)(low | (high << 8));
    return before * 65536u + (uint16_t)(0u - count);
  }
}

// Microseconds of clocks (1 193 182 a second), without 64-bit arithmetic.
unsigned long Microseconds(uint32_t clocks) {
  return (unsigned long)(clocks / 1193u * 1000u + (clocks % 1193u) * 1000u / 1193u);
}

// The read, the reduction and the composition are one piece: each row goes
// from the file onto the screen before the next is read.
enum Piece {
  kPalette, kFill, kRead, kCapture, kErase, kQuestionFilled, kQuestionKept,
  kShowRead, kClose, kAppend, kPieceCount
};
const char* const kPieceNames[kPieceCount] = {
    "palette, open, library check (per file)", "fill (a file's first image)",
    "read, reduction, composition", "capture", "erase",
    "question screen on a filled screen", "question screen over the last one",
    "image-being-read line", "close (per file)", "append and sync (not in PIXBENCH)"};

// The kit calls of the pieces, counted through the linker's wrapping of
// DrawText and PutBlock (KITBENCH alone links them so): how many texts
// and characters each piece draws, how many of them blanks (glyphs in the
// colour of their ground), and how many block rows.
struct KitCalls {
  uint32_t texts, characters, blank_texts, blank_characters, blocks, block_rows;
};
KitCalls g_calls[kPieceCount];
KitCalls g_calls_now;
uint32_t g_spent[kPieceCount];
uint32_t g_mark;

void Mark(void) { g_mark = Clock(); }

void Charge(Piece piece) {
  uint32_t now = Clock();
  g_spent[piece] += now - g_mark;
  g_mark = now;
  KitCalls* calls = &g_calls[piece];
  calls->texts += g_calls_now.texts;
  calls->characters += g_calls_now.characters;
  calls->blank_texts += g_calls_now.blank_texts;
  calls->blank_characters += g_calls_now.blank_characters;
  calls->blocks += g_calls_now.blocks;
  calls->block_rows += g_calls_now.block_rows;
  memset(&g_calls_now, 0, sizeof g_calls_now);
}

IconImage g_image;
ICONDIR g_dir;
uint8_t* g_record;
long g_images;

int TurnOfFile(const char* path, uint8_t* record) {
  Mark();
  LoadFixedPalette();
  ForgetQuestionScreen();
  FILE* file = nullptr;
  ICONDIR dir;
  if (ReadIconDirectory(path, &file, &dir) != kIconRead) return 0;
  g_dir = dir;
  if (!CheckIconLibrary()) return 0;
  Charge(kPalette);
  for (int16_t i = 0; i < dir.idCount; ++i) {
    if (!QuestionScreenShown()) {
      FillDisplay(kBackground);
      ForgetQuestionScreen();
      Charge(kFill);
    }
    if (ReadIconImage(file, i, &g_image) != kIconRead) return 0;
    Charge(kRead);
    CaptureIcon(g_image.width, g_image.height, record);
    Charge(kCapture);
    EraseComposition(&g_image);
    Charge(kErase);
    bool kept = QuestionScreenShown();
    AskToAddIcon(record, &dir, &g_image);
    Charge(kept ? kQuestionKept : kQuestionFilled);
    if (!AppendIconRecord(record)) return 0;
    Charge(kAppend);
    ShowImageBeingRead((int16_t)(i + 1), dir.idCount);
    Charge(kShowRead);
    ++g_images;
  }
  fclose(file);
  Charge(kClose);
  return 1;
}

uint32_t TickBudget(const char* argument) {
  if (argument[2] != ':' || argument[3] == '\0') return 0;
  uint32_t ticks = 0;
  for (const char* digit = argument + 3; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return 0;
    ticks = ticks * 10 + (uint32_t)(*digit - '0');
    if (ticks > 65535) return 0;
  }
  return ticks;
}

// The floors: each body runs kRepeats times between two clock reads.
enum { kRepeats = 40, kRows = 32, kTextCells = 40 };
uint8_t g_block[kBlockHeaderBytes + 64 * 64];
uint8_t g_small[kBlockHeaderBytes + kIconSide * kIconSide];
uint8_t g_palette[768];
unsigned char g_file_bytes[512];
uint32_t g_patterns[16];
const char kLine[kTextCells + 1] = "Pixels per meter horizontally: 2834     ";
const char* g_path;

struct Floor {
  const char* name;
  void (*body)(void);
};

// Window A of the 640x480 mode lies at A000h on every adapter the DOSBox
// machines give.
uint16_t WriteSegment(void) { return 0xA000; }

// In two colours by turns: every fill then stores the whole screen, as a
// file's first image's does after a mode set; a fill in the colour of the
// last stores only the rows drawn since.
void KitFill(void) {
  static int turn;
  FillDisplay((turn++ & 1) ? kBackground : 0);
}
void BareFill(void) {
  for (int i = 0; i < 4; ++i) WindowFill(WriteSegment(), 0, kBackground, 65536);
  WindowFill(WriteSegment(), 0, kBackground, 307200 - 4 * 65536);
}
void KitRows(void) {
  WriteBlockSize(g_block, kIconSide, 1);
  for (int16_t y = 0; y < kRows; ++y) PutBlock(kModeSet, 0, y, g_block);
}
void BareRows(void) {
  for (uint32_t y = 0; y < kRows; ++y)
    WindowWrite(WriteSegment(), y * 640, g_block + kBlockHeaderBytes, kIconSide);
}
void KitCapture(void) { GetBlock(0, 0, kIconSide - 1, kIconSide - 1, g_small); }
void BareCapture(void) {
  for (uint32_t y = 0; y < kRows; ++y)
    WindowRead(WriteSegment(), y * 640, g_small + kBlockHeaderBytes + y * kIconSide, kIconSide);
}
void KitScaledCapture(void) {
  GetBlock(0, 0, 47, 47, g_block);
  ResizeBlock(kIconSide, kIconSide, g_block, g_small);
}
void KitRecord(void) {
  WriteBlockSize(g_small, kIconSide, kIconSide);
  PutBlock(kModeSet, 304, 304, g_small);
  DrawBox(kModeSet, 0, 302, 302, 337, 337);
}
void KitText(void) { DrawText(kModeSet, 0, kBackground, kLine, 10, 220); }
void BareText(void) {
  WindowDrawGlyphRows(WriteSegment(), 220 * 640 + 10, 640, kLine, kTextCells, 0,
                      kGlyphHeight, g_patterns);
}
void KitShortText(void) { DrawText(kModeSet, 0, kBackground, "4", 10, 220); }
void KitPalette(void) { SetPalette(g_palette, 0, 255); }
void BarePalette(void) {
  PortWrite(0x3C8, 0);
  for (int i = 0; i < 768; ++i) PortWrite(0x3C9, g_palette[i]);
}
FILE* g_file;
void SeekAndTell(void) {
  long here = ftell(g_file);
  fseek(g_file, 0, SEEK_END);
  ftell(g_file);
  fseek(g_file, here, SEEK_SET);
}
void SeekAndRead(void) {
  fseek(g_file, 0, SEEK_SET);
  fread(g_file_bytes, 40, 1, g_file);
}
// A colour table of 256 entries read as the reader reads it, entry by
// entry from the stream's buffer.
void ColourTableReads(void) {
  for (int i = 0; i < 256; ++i) {
    if (i % 128 == 0) fseek(g_file, 0, SEEK_SET);
    fread(g_file_bytes, 4, 1, g_file);
  }
}
void BareRead(void) {
  int handle = StreamOfFile(g_file)->handle;
  DosSeek(handle, 0, kDosFromStart);
  DosRead(handle, g_file_bytes, 512);
}
// The per-row pieces of a 256x256 image's turn: a row reduced and composed
// in one pass for each kind, one composed row put on the screen, one refill
// of the 4 KB buffer the XOR rows stream through.
enum { kWideRow = 256 };
uint8_t g_wide_row[kBlockHeaderBytes + kWideRow];
uint8_t g_wide_mask[kWideRow / 8];
void ComposeBgraAlpha(void) {
  ComposeTrueColourRow(g_block, kWideRow, kRowBgraAlpha, nullptr, kWideRow / 8,
                       g_wide_row + kBlockHeaderBytes);
}
void ComposeBgrMasked(void) {
  ComposeTrueColourRow(g_block, kWideRow, kRowBgrMasked, g_wide_mask, kWideRow / 8,
                       g_wide_row + kBlockHeaderBytes);
}
void ComposeRgbaAlpha(void) {
  ComposeTrueColourRow(g_block, kWideRow, kRowRgbaAlpha, nullptr, kWideRow / 8,
                       g_wide_row + kBlockHeaderBytes);
}
void WideRowPut(void) {
  WriteBlockSize(g_wide_row, kWideRow, 1);
  PutBlock(kModeSet, 0, 0, g_wide_row);
}
void BareWideRow(void) {
  WindowWrite(WriteSegment(), 0, g_wide_row + kBlockHeaderBytes, kWideRow);
}
void StreamRefill(void) {
  fseek(g_file, 0, SEEK_SET);
  fread(g_block, 1, 4096, g_file);
}
char g_line[96];
void FormatLine(void) { sprintf(g_line, "Pixels per meter horizontally: %ld", 2834L); }
// The last file's last image asked again over its own screen: only the
// cells the composition's area covers differ.
void QuestionAgain(void) { AskToAddIcon(g_record, &g_dir, &g_image); }
void OpenClose(void) {
  FILE* file = fopen(g_path, "rb");
  if (file != nullptr) fclose(file);
}

const Floor kFloors[] = {
    {"FillDisplay", KitFill},
    {"  bare: 307200 bytes of string stores", BareFill},
    {"32 PutBlock rows of 32", KitRows},
    {"  bare: 32 window writes of 32 bytes", BareRows},
    {"GetBlock 32x32", KitCapture},
    {"  bare: 32 window reads of 32 bytes", BareCapture},
    {"GetBlock 48x48 and ResizeBlock to 32x32", KitScaledCapture},
    {"record PutBlock 32x32 and DrawBox", KitRecord},
    {"DrawText of 40 characters", KitText},
    {"  bare: the glyph rows of 40 cells", BareText},
    {"DrawText of 1 character", KitShortText},
    {"SetPalette of 256 colours", KitPalette},
    {"  bare: 768 OUTs", BarePalette},
    {"ftell, fseek to the end, ftell, fseek back", SeekAndTell},
    {"fseek and fread of 40 bytes", SeekAndRead},
    {"  bare: DOS seek and read of 512 bytes", BareRead},
    {"256 freads of 4 bytes", ColourTableReads},
    {"fopen and fclose", OpenClose},
    {"sprintf of one line", FormatLine},
    {"question screen over itself", QuestionAgain},
    {"a row of 256 BGRA pixels composed by their alpha", ComposeBgraAlpha},
    {"a row of 256 BGR pixels composed under their mask", ComposeBgrMasked},
    {"a row of 256 RGBA pixels composed by their alpha", ComposeRgbaAlpha},
    {"PutBlock of one row of 256", WideRowPut},
    {"  bare: one window write of 256 bytes", BareWideRow},
    {"fseek and fread of 4096 bytes (from the first file)", StreamRefill},
};

}  // namespace

// The wrapped kit calls: counted, then passed on.
extern "C" {
void __real__Z8DrawTextshhPKcss(int16_t mode, uint8_t foreground, uint8_t background,
                                const char* text, int16_t x, int16_t y);
void __real__Z8PutBlocksssPKh(int16_t mode, int16_t x, int16_t y, const uint8_t* block);

void __wrap__Z8DrawTextshhPKcss(int16_t mode, uint8_t foreground, uint8_t background,
                                const char* text, int16_t x, int16_t y) {
  uint32_t length = (uint32_t)strlen(text);
  g_calls_now.texts++;
  g_calls_now.characters += length;
  if (foreground == background) {
    g_calls_now.blank_texts++;
    g_calls_now.blank_characters += length;
  }
  __real__Z8DrawTextshhPKcss(mode, foreground, background, text, x, y);
}

void __wrap__Z8PutBlocksssPKh(int16_t mode, int16_t x, int16_t y, const uint8_t* block) {
  g_calls_now.blocks++;
  g_calls_now.block_rows += (uint32_t)BlockHeight(block);
  __real__Z8PutBlocksssPKh(mode, x, y, block);
}
}

int main(int argc, char** argv) {
  uint32_t budget = 182;
  int first = 1;
  if (argc > 1 && argv[1][0] == '/' && (argv[1][1] == 'T' || argv[1][1] == 't')) {
    budget = TickBudget(argv[1]);
    first = 2;
  }
  if (argc <= first || budget == 0) {
    fputs("KITBENCH [/T:TICKS] FILE...\n", stdout);
    return 1;
  }
  uint8_t* record = static_cast<uint8_t*>(malloc(kIconRecordBytes));
  if (record == nullptr || !DetectAdapter() || !SetMode640x480()) {
    fputs("No record or no adapter.\n", stdout);
    return 1;
  }
  StartFineClock();
  uint32_t start = BiosTicks();
  int failed = 0;
  while (!failed && BiosTicks() - start < budget) {
    for (int i = first; i < argc && !failed; ++i) {
      if (!TurnOfFile(argv[i], record)) failed = i;
    }
  }
  uint32_t floor_clocks[sizeof kFloors / sizeof kFloors[0]];
  BuildFixedPalette(g_palette);
  MakeGlyphPatterns(0, kBackground, g_patterns);
  memset(g_block, 7, sizeof g_block);
  g_path = argv[first];
  g_record = record;
  g_file = fopen(g_path, "rb");
  if (g_file == nullptr) failed = first;
  for (size_t f = 0; !failed && f < sizeof kFloors / sizeof kFloors[0]; ++f) {
    uint32_t begin = Clock();
    for (int r = 0; r < kRepeats; ++r) kFloors[f].body();
    floor_clocks[f] = (Clock() - begin) / kRepeats;
  }
  StopFineClock();
  SetTextMode();
  if (failed) {
    printf("The turn of %s failed.\n", argv[failed]);
    return 1;
  }
  uint32_t total = 0;
  for (int p = 0; p < kPieceCount; ++p) total += g_spent[p];
  printf("%ld images; microseconds per image:\n", g_images);
  for (int p = 0; p < kPieceCount; ++p) {
    printf("  %s: %lu\n", kPieceNames[p], Microseconds(g_spent[p] / (uint32_t)g_images));
  }
  printf("  all: %lu\n", Microseconds(total / (uint32_t)g_images));
  printf("Kit calls per image (hundredths):\n");
  for (int p = 0; p < kPieceCount; ++p) {
    const KitCalls* calls = &g_calls[p];
    if (calls->texts == 0 && calls->blocks == 0) continue;
    uint32_t n = (uint32_t)g_images;
    printf("  %s: texts %lu, characters %lu, blank texts %lu, blank characters %lu, "
           "blocks %lu, block rows %lu\n",
           kPieceNames[p], (unsigned long)(calls->texts * 100 / n),
           (unsigned long)(calls->characters * 100 / n),
           (unsigned long)(calls->blank_texts * 100 / n),
           (unsigned long)(calls->blank_characters * 100 / n),
           (unsigned long)(calls->blocks * 100 / n),
           (unsigned long)(calls->block_rows * 100 / n));
  }
  printf("Microseconds per call:\n");
  for (size_t f = 0; f < sizeof kFloors / sizeof kFloors[0]; ++f) {
    printf("  %s: %lu\n", kFloors[f].name, Microseconds(floor_clocks[f]));
  }
  return 0;
}
