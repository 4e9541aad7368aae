#include "iconlib/iconlib_entry.h"

int main(int argc, char** argv) { return IconlibEntry(argc, argv); }
