#include "pixtak/pixtak_entry.h"

int main(int argc, char** argv) { return PixtakEntry(argc, argv); }
