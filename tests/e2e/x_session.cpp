#include "tests/e2e/x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point DeadlineAfter(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

std::vector<std::string> ChangedEnvironment(const EnvChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    for (size_t i = env.size(); i-- > 0;) {
      if (env[i].compare(0, name.size() + 1, name + "=") == 0) env.erase(env.begin() + i);
    }
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Forks and runs argv in the child with the given environment, directory
// and standard streams; never returns in the child.
// Standard error is inherited unless err_fd is given; keep_fd stays open
// in the child.
pid_t Launch(std::vector<std::string> argv, const EnvChanges& changes,
             const std::string& directory, int out_fd, int err_fd = -1, int keep_fd = -1) {
  std::vector<std::string> env = ChangedEnvironment(changes);
  std::vector<char*> argv_p = Pointers(argv);
  std::vector<char*> env_p = Pointers(env);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, 0);
  if (out_fd >= 0) dup2(out_fd, 1);
  if (err_fd >= 0) dup2(err_fd, 2);
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keep_fd) close(fd);
  }
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
  environ = env_p.data();
  execvp(argv_p[0], argv_p.data());
  _exit(127);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Where a program's standard error goes: passed through, discarded (for
// the polls, whose failures until the window is there are expected), or
// into the output with standard output.
enum class Errors { kPassed, kDiscarded, kInOutput };

RunResult Run(const std::vector<std::string>& argv, const EnvChanges& env,
              const std::string& directory, double timeout_seconds, Errors errors) {
  RunResult result;
  int out[2];
  if (pipe(out) != 0) return result;
  const int null_fd = errors == Errors::kDiscarded ? open("/dev/null", O_WRONLY) : -1;
  const int err_fd = errors == Errors::kInOutput ? out[1] : null_fd;
  const pid_t pid = Launch(argv, env, directory, out[1], err_fd);
  if (null_fd >= 0) close(null_fd);
  close(out[1]);
  const Clock::time_point deadline = DeadlineAfter(timeout_seconds);
  bool open_pipe = true;
  while (open_pipe && Clock::now() < deadline) {
    pollfd p = {out[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    } else {
      open_pipe = false;
    }
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return result;
    }
    Pause();
  }
  result.finished = true;
  result.exit_code = ExitCodeOf(status);
  return result;
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const EnvChanges& env,
                     const std::string& directory, double timeout_seconds) {
  return Run(argv, env, directory, timeout_seconds, Errors::kPassed);
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool RunningProgram::Start(const std::vector<std::string>& argv, const EnvChanges& env,
                           const std::string& directory, const std::string& output_path) {
  const int fd = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  pid_ = Launch(argv, env, directory, fd);
  close(fd);
  return pid_ > 0;
}

bool RunningProgram::Running() {
  if (pid_ <= 0 || ended_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

bool RunningProgram::Signal(int signal) { return Running() && kill(pid_, signal) == 0; }

int RunningProgram::WaitForExit(double timeout_seconds) {
  const Clock::time_point deadline = DeadlineAfter(timeout_seconds);
  while (Running()) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      ended_ = true;
      return -1;
    }
    Pause();
  }
  return ended_ ? ExitCodeOf(status_) : -1;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

// Xvfb chooses a free display number itself and writes it to the pipe
// once it accepts connections, so parallel runs never collide and no
// guessed delay is needed. Without -noreset the server resets whenever its
// last client leaves, and the polls for the window (short-lived clients)
// would make it refuse the program under test now and then.
bool VirtualDisplay::Start(int width, int height) {
  int numbers[2];
  if (pipe(numbers) != 0) return false;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const int null_fd = open("/dev/null", O_WRONLY);
  pid_ = Launch({"Xvfb", "-displayfd", std::to_string(numbers[1]), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset"},
                {}, "", null_fd, null_fd, numbers[1]);
  close(null_fd);
  close(numbers[1]);
  std::string number;
  const Clock::time_point deadline = DeadlineAfter(30);
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p = {numbers[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(numbers[0], &c, 1) != 1) break;
    number += c;
  }
  close(numbers[0]);
  if (number.empty() || number.back() != '\n') return false;
  number.pop_back();
  name_ = ":" + number;
  return true;
}

bool ParsePpm(const std::string& bytes, Picture* picture) {
  size_t at = 0;
  auto token = [&]() {
    std::string t;
    while (at < bytes.size()) {
      const char c = bytes[at];
      if (c == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        if (!t.empty()) break;
        ++at;
      } else {
        t += c;
        ++at;
      }
    }
    return t;
  };
  if (token() != "P6") return false;
  const int width = std::atoi(token().c_str());
  const int height = std::atoi(token().c_str());
  if (token() != "255" || width <= 0 || height <= 0) return false;
  ++at;  // the one whitespace byte before the pixels
  const size_t size = static_cast<size_t>(width) * height * 3;
  if (bytes.size() < at + size) return false;
  picture->width = width;
  picture->height = height;
  picture->rgb.assign(bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(at + size));
  return true;
}

bool WritePpm(const std::string& path, const Picture& picture) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", picture.width, picture.height);
  std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), f);
  return std::fclose(f) == 0;
}

std::string FindWindow(const std::string& display, const std::string& title,
                       RunningProgram& program, double timeout_seconds) {
  const Clock::time_point deadline = DeadlineAfter(timeout_seconds);
  while (Clock::now() < deadline && program.Running()) {
    const RunResult found = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"},
                                {"DISPLAY=" + display}, "", 10, Errors::kDiscarded);
    if (found.exit_code == 0 && !found.output.empty()) {
      return found.output.substr(0, found.output.find('\n'));
    }
    Pause();
  }
  return "";
}

bool CaptureWindow(const std::string& display, const std::string& window, Picture* picture) {
  const RunResult shot = Run({"import", "-window", window, "-depth", "8", "ppm:-"},
                             {"DISPLAY=" + display}, "", 30, Errors::kDiscarded);
  return shot.exit_code == 0 && ParsePpm(shot.output, picture);
}

// Gives the window the input focus and waits until the server has mapped
// it and reports the focus there, so that the keys typed next reach it.
bool FocusWindow(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const Window target = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
  const Clock::time_point deadline = DeadlineAfter(10);
  bool focused = false;
  while (!focused && Clock::now() < deadline) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, target, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      XSetInputFocus(x, target, RevertToParent, CurrentTime);
      XSync(x, False);
      Window holder = None;
      int revert = 0;
      XGetInputFocus(x, &holder, &revert);
      focused = holder == target;
    }
    if (!focused) Pause();
  }
  XCloseDisplay(x);
  return focused;
}

// The keys go through the XTEST extension as if typed on the keyboard, to
// the window that has the focus. Synthetic events sent to a window (xdotool
// key --window) can be dropped by a window that has just been mapped.
bool SendKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys) {
  if (!FocusWindow(display, window)) {
    std::fprintf(stderr, "window %s never took the focus\n", window.c_str());
    return false;
  }
  std::vector<std::string> argv = {"xdotool", "key"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  const RunResult sent = Run(argv, {"DISPLAY=" + display}, "", 10, Errors::kInOutput);
  if (sent.exit_code == 0) return true;
  std::fprintf(stderr, "%s", sent.output.c_str());
  return false;
}

bool RequestWindowClose(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
  XSync(x, False);
  XCloseDisplay(x);
  return sent != 0;
}

bool DestroyWindow(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XDestroyWindow(x, static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10)));
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}

std::string MakeTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pixtak-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

void RemoveTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

bool OnPath(const std::string& program) {
  return Run({"sh", "-c", "command -v \"$0\" >/dev/null", program}, {}, "", 10, Errors::kDiscarded)
             .exit_code == 0;
}
