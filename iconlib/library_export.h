// export: records as an image in the colours the screen shows them in.
#ifndef ICONLIB_LIBRARY_EXPORT_H
#define ICONLIB_LIBRARY_EXPORT_H

// The library's name (null for the default), the image's name (its
// ".bmp" or ".png" ending chooses the format) and the record numbers;
// one number gives the record alone, none or several a contact sheet.
// The exit code.
int ExportRecords(const char* name, const char* out_name, char** numbers, int count);

#endif
