// The icon library's record: the ImageBlock of a 32x32 image, the header
// words 31 and 31 followed by 32 rows of 32 palette indices, the top row
// first. "iconlib.xx" is nothing but such records one after another.
#ifndef PIXTAK_ICON_RECORD_H
#define PIXTAK_ICON_RECORD_H

enum {
  kIconSide = 32,
  kIconRecordBytes = 4 + kIconSide * kIconSide  // 1028
};

typedef unsigned char IconRecord[kIconRecordBytes];

#endif
