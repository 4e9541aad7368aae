// A stand-in for the locked append of the Linux file services, linked into
// pixtak_append_tests in place of linux_files' own: each call goes to the
// real one and is written down, and a test can make a write lie, as a disk
// that buffers out of the program's sight does, or make the sync fail.
#ifndef TESTS_PIXTAK_APPEND_STAND_IN_H
#define TESTS_PIXTAK_APPEND_STAND_IN_H

#include <string>
#include <vector>

struct AppendStandIn {
  std::vector<std::string> calls;  // "probe", "open", "write", "sync", ...
  // When 0 or more: a write gives the file only this many of its bytes
  // and reports them all written.
  long keep_bytes = -1;
  // When 0 or more: a write changes this byte of what it gives the file.
  long changed_byte = -1;
  bool fail_sync = false;
};

// Cleared by the caller before each run.
AppendStandIn& TheAppendStandIn();

#endif
