#include "importer/import_icon_file.h"

int main(int argc, char** argv) { return PixtakEntry(argc, argv); }
