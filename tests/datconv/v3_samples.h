// The bundled sample pair of version 3 data files: a small but realistic
// menu setup with empty titles and free slots among used ones.
#ifndef TESTS_DATCONV_V3_SAMPLES_H
#define TESTS_DATCONV_V3_SAMPLES_H

#include <string>

// Writes "MAIN.XX" and "PROGRAMS.XX" into `directory`. False on failure.
bool WriteV3Samples(const std::string& directory);

#endif
