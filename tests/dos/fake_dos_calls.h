// An in-memory DOS for the stream tests: named files, handles with their
// own positions, standard output as handle 1, and a disk that can fill up.
#ifndef TESTS_DOS_FAKE_DOS_CALLS_H
#define TESTS_DOS_FAKE_DOS_CALLS_H

#include <map>
#include <set>
#include <string>
#include <vector>

struct FakeDos {
  std::map<std::string, std::vector<unsigned char>> files;
  std::vector<unsigned char> standard_output;
  int write_calls_to_output = 0;
  int read_calls = 0;   // DosRead on any handle
  int seek_calls = 0;   // DosSeek on any handle
  long disk_room = -1;  // bytes that still fit; -1 for no limit
  int open_handles = 0;
  std::set<std::string> unopenable;  // files that exist but refuse to open
  int commit_error = 0;              // what the commit call answers
  int commit_calls = 0;
  int output_device_information = 0;  // AX=4400h on handle 1; 0: a file
  std::set<std::string> devices;     // names that open as devices (NUL, CON)
};

// Clears every file and handle.
FakeDos& ResetFakeDos();
FakeDos& TheFakeDos();

#endif
