// A model of DOS drives and directories behind platform/drive_directory.h:
// drives A to Z, each with its own current directory, holding directories
// and files; names compared without regard to case; backslash and slash
// both separators. Its state outlives a run, as DOS's does for the batch
// file that started a program, so tests can look at it afterwards. It also
// logs the calls the code under test makes.
#ifndef TESTS_NESTBACK_DOS_MODEL_H
#define TESTS_NESTBACK_DOS_MODEL_H

#include <string>
#include <vector>

namespace dos_model {

// No drives, PATH unset, logs empty, no faults.
void Reset();
// Adds the drive of the path if missing, then the directory and its parents.
void AddDirectory(const std::string& path);
// Adds a file, creating its drive and directories.
void AddFile(const std::string& path);
// Sets the current directory of the drive the full path names.
void SetDirectoryOfDrive(const std::string& path);
// Makes the drive of the full path current, with that directory.
void SetCurrent(const std::string& path);
// Sets PATH; a null pointer unsets it.
void SetPath(const char* value);
// The drive still works but cannot report its current directory.
void SetUnreportable(char letter);
// Every change of directory fails.
void FailChangeDirectory();
// The drive answers queries but cannot be made current (not ready).
void FailSelectDrive(char letter);

// The current directory of a drive as "X:\DIR", whatever it can report.
std::string DirectoryOfDrive(char letter);
// The current drive and its directory as "X:\DIR".
std::string Location();
// The letters of the drives, in order.
std::string Drives();

// The paths given to QueryAttributes, in order.
const std::vector<std::string>& Queries();
// The paths given to ChangeDirectory, in order.
const std::vector<std::string>& DirectoryChanges();
// The drives given to SelectDrive, in order.
const std::vector<int>& DriveSelections();

}  // namespace dos_model

#endif
