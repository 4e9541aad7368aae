// The program "PIXTAK <FILE>" and its usage text. main() only calls it, so
// that tests run the whole program as well.
#ifndef PIXTAK_PIXTAK_ENTRY_H
#define PIXTAK_PIXTAK_ENTRY_H

// Checks the command line and the adapter, sets the 640x480 mode, imports
// argv[1], waits for a key after a failure and returns to text mode, where
// the failure's message is written again if the switch lost it
// (platform/text_screen.h). The result is the exit code: 1 with the usage
// text when no file is named, 0 after a lone request for the usage or the
// version (platform/help_request.h).
int PixtakEntry(int argc, char** argv);

#endif
