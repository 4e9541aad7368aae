#include "importer/icon_question.h"

#include "importer/fixed_palette.h"
#include "importer/icon_library.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"

#include <cstdio>

enum { kLineRoom = 96, kInk = 0 };

static void DrawLine(const char* text, int16_t x, int16_t y) {
  DrawText(kModeSet, kInk, kBackground, text, x, y);
}

static void DrawEntryLines(const ICONDIR* dir, const ICONDIRENTRY* entry) {
  char line[kLineRoom];
  sprintf(line, "Type: %d   (Must be 1)", static_cast<int>(dir->idType));
  DrawLine(line, 10, 10);
  sprintf(line, "Count: %d", static_cast<int>(dir->idCount));
  DrawLine(line, 10, 25);
  sprintf(line, "Original Width: %d   Original Height: %d",
          static_cast<int>(entry->bWidth), static_cast<int>(entry->bHeight));
  DrawLine(line, 10, 40);
  sprintf(line, "Colors: %d", static_cast<int>(entry->bColorCount));
  DrawLine(line, 10, 55);
  sprintf(line, "Color planes: %d", static_cast<int>(entry->wPlanes));
  DrawLine(line, 10, 70);
  sprintf(line, "Bits: %d", static_cast<int>(entry->wBitCount));
  DrawLine(line, 10, 85);
  sprintf(line, "Bytes in resource: %ld", static_cast<long>(entry->dwBytesInRes));
  DrawLine(line, 10, 100);
  sprintf(line, "Image offset: %ld", static_cast<long>(entry->dwImageOffset));
  DrawLine(line, 10, 115);
}

static void DrawInfoLines(const BITMAPINFOHEADER* info, int png) {
  char line[kLineRoom];
  sprintf(line, "Size of bitmapinfoheader: %ld", static_cast<long>(info->biSize));
  DrawLine(line, 10, 130);
  sprintf(line, "Width: %ld   Height: %ld", static_cast<long>(info->biWidth),
          static_cast<long>(info->biHeight));
  DrawLine(line, 10, 145);
  sprintf(line, "Color Planes: %d   (Must be 1)", static_cast<int>(info->biPlanes));
  DrawLine(line, 10, 160);
  sprintf(line, "Bits per pixel: %d", static_cast<int>(info->biBitCount));
  DrawLine(line, 10, 175);
  if (png) {
    DrawLine("PNG-compressed image.", 10, 190);
  } else {
    sprintf(line, "Type of compression: %ld   (0=Uncompressed, 1=BI_RLE8, 2=BI_RLE4)",
            static_cast<long>(info->biCompression));
    DrawLine(line, 10, 190);
  }
  sprintf(line, "Size of the image: %ld", static_cast<long>(info->biSizeImage));
  DrawLine(line, 10, 205);
  sprintf(line, "Pixels per meter horizontally: %ld",
          static_cast<long>(info->biXPelsPerMeter));
  DrawLine(line, 10, 220);
  sprintf(line, "Pixels per meter vertically: %ld",
          static_cast<long>(info->biYPelsPerMeter));
  DrawLine(line, 10, 235);
  sprintf(line, "Color indexes actually used: %ld", static_cast<long>(info->biClrUsed));
  DrawLine(line, 10, 250);
  sprintf(line, "Color indexes considered important: %ld",
          static_cast<long>(info->biClrImportant));
  DrawLine(line, 10, 265);
}

static void DrawReadLines(const IconImage* image) {
  char line[kLineRoom];
  sprintf(line, "Bytes read: %ld / %ld", static_cast<long>(image->read_position),
          static_cast<long>(image->file_size));
  DrawLine(line, 400, 10);
  // The colours swap while more of the file follows, so it catches the eye.
  if (image->read_position == image->file_size) {
    DrawText(kModeSet, kInk, kBackground, "End-Of-File reached.", 400, 25);
  } else {
    DrawText(kModeSet, kBackground, kInk, "End-Of-File not yet reached.", 400, 25);
  }
}

static int ReadAnswer(void) {
  while (!ConsoleKeyAvailable()) {
  }
  return ConsoleReadChar();
}

int InspectIcon(const uint8_t* record, const ICONDIR* dir, const IconImage* image) {
  PutBlock(kModeSet, 304, 304, record);
  DrawBox(kModeSet, kInk, 302, 302, 337, 337);
  DrawEntryLines(dir, &image->entry);
  DrawInfoLines(&image->info, image->png);
  DrawReadLines(image);
  DrawLine("Add this icon to the library? (Y/N)", 190, 350);
  int answer = ReadAnswer();
  if (answer == 'Y' || answer == 'y') return AppendIconRecord(record);
  return 1;
}
