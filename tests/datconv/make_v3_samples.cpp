// Writes the sample version 3 pair into the directory given, e.g.
//   make_v3_samples samples/v3
#include <cstdio>

#include "tests/datconv/v3_samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: make_v3_samples DIRECTORY\n", stderr);
    return 2;
  }
  if (!WriteV3Samples(argv[1])) {
    fprintf(stderr, "make_v3_samples: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
