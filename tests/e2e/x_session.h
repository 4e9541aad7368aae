// What the end-to-end runs need around a program under test: a virtual X
// server of their own, programs started with a chosen environment and
// directory, and the window operations a user performs (typing keys,
// looking at the window, closing it) or another program does (destroying
// it), through xdotool, ImageMagick and Xlib. Every wait is a poll with a deadline.
#ifndef TESTS_E2E_X_SESSION_H
#define TESTS_E2E_X_SESSION_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Environment changes for a started program: "NAME=value" sets, "NAME"
// alone removes.
using EnvChanges = std::vector<std::string>;

struct RunResult {
  bool finished = false;  // false: killed at the deadline
  int exit_code = -1;     // -1 when it did not exit normally
  std::string output;     // standard output
};

// Runs a program to its end (or kills it at the deadline), standard input
// from /dev/null, standard error passed through.
RunResult RunProgram(const std::vector<std::string>& argv, const EnvChanges& env,
                     const std::string& directory, double timeout_seconds);

// A program left running while the test works its window.
class RunningProgram {
 public:
  RunningProgram() = default;
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram();
  // Standard output goes to output_path, standard input from /dev/null.
  bool Start(const std::vector<std::string>& argv, const EnvChanges& env,
             const std::string& directory, const std::string& output_path);
  bool Running();
  // Sends it a signal (SIGSTOP, SIGCONT); false when it is not running.
  bool Signal(int signal);
  // Exit code once it ended within the deadline; -1 otherwise (it is then
  // killed) or when it did not exit normally.
  int WaitForExit(double timeout_seconds);

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// An Xvfb server on a display number that no one else uses.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay();
  bool Start(int width, int height);
  const std::string& name() const { return name_; }  // such as ":3"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, three bytes per pixel
};

// Parses a binary PPM (P6, maximum value 255); false when it is not one.
bool ParsePpm(const std::string& bytes, Picture* picture);
bool WritePpm(const std::string& path, const Picture& picture);

// The id of the window with exactly this title, polled for until the
// deadline or until the program ends; empty when none appeared.
std::string FindWindow(const std::string& display, const std::string& title,
                       RunningProgram& program, double timeout_seconds);
// The window's contents; false when it cannot be read (not mapped).
bool CaptureWindow(const std::string& display, const std::string& window, Picture* picture);
// Types the keys (xdotool key names such as "y", "shift+y", "F1") one
// after another into the window, once it is mapped and has the focus.
bool SendKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys);
// Asks the window to close, as a window manager's close button does.
bool RequestWindowClose(const std::string& display, const std::string& window);

// Destroys the window from a client of its own, as another program on the
// desktop can, without asking the program that made it.
bool DestroyWindow(const std::string& display, const std::string& window);

// A fresh temporary directory; removed with everything in it by
// RemoveTree.
std::string MakeTempDirectory();
void RemoveTree(const std::string& path);
// Whether the program can be found along PATH.
bool OnPath(const std::string& program);

#endif
