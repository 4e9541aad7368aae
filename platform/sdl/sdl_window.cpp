// The software screen in a desktop window. The frame of palette indices and
// the colour registers stay in the software kit, which hands the frame over
// when it opens the window; this copies it to the window when asked, every
// frame pixel a square of whole window pixels so that the picture stays
// sharp, every six-bit register level widened to eight bits as a VGA DAC
// shows it.
//
// The window is painted when it opens and whenever the program is about to
// wait for a key; each paint covers only the rows that changed, so a wait
// after one new line of text stays cheap.
//
// The user may resize the window: the frame then takes the largest whole
// factor that fits, centred, with the colour of the screen's last fill
// around it.
#include "platform/display.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_icon.h"
#include "platform/soft_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

constexpr int kFrameWidth = kScreenWidth;
constexpr int kFrameHeight = kScreenHeight;
// Left free above the window for a title bar when choosing the scale.
constexpr int kTitleBarRoom = 40;

bool video_ready = false;
SDL_Window* window = nullptr;
SDL_Surface* canvas = nullptr;  // the frame scaled, in 32-bit colour
const SoftScreen* frame = nullptr;  // the frame handed to DisplayOpen
Window x_window = None;  // the window's X11 id, when it is on an X server
int scale = 1;
// Where the scaled frame begins in the window.
int left = 0;
int top = 0;

// What the window shows, to skip redrawing an unchanged frame while the
// program polls for a key.
bool shown_valid = false;
uint8_t shown_pixels[kFrameHeight][kFrameWidth];
uint8_t shown_registers[256][3];
SDL_Surface* shown_surface = nullptr;  // the window surface they went to
int shown_width = 0;                   // and its size
int shown_height = 0;

bool IsDesktopDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// SDL connects to the D-Bus session bus as it starts, for services pixtak
// does not use (screen saver inhibition, input methods). Without a session
// bus to find, neither named in the environment nor at its usual place in
// the runtime directory, libdbus would run dbus-launch to look for one or
// start one: a process on every start, and perhaps a bus daemon left
// behind. An address of a kind libdbus does not know makes it give up at
// once, and SDL goes on without D-Bus.
void SkipMissingSessionBus() {
  if (HasEnvironment("DBUS_SESSION_BUS_ADDRESS")) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0') {
    std::string bus = std::string(runtime) + "/bus";
    struct stat status;
    if (stat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

int ScaleForCurrentDesktop() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return SdlScaleForDesktop(usable.w, usable.h);
}

// The frame's colour registers as pixels of the canvas.
void MapColours(const SoftScreen& screen, Uint32 colour[256]) {
  for (int i = 0; i < 256; ++i) {
    colour[i] = SDL_MapRGB(canvas->format, SdlEightBitLevel(screen.registers[i][0]),
                           SdlEightBitLevel(screen.registers[i][1]),
                           SdlEightBitLevel(screen.registers[i][2]));
  }
}

// Frame rows first..end-1, scaled into the canvas and copied to the window
// surface; the window's part of them, for the update.
SDL_Rect PaintRows(const SoftScreen& screen, const Uint32 colour[256], int first, int end,
                   SDL_Surface* target) {
  Uint8* base = static_cast<Uint8*>(canvas->pixels);
  const size_t row_bytes = static_cast<size_t>(kFrameWidth) * scale * sizeof(Uint32);
  for (int y = first; y < end; ++y) {
    Uint8* top = base + static_cast<size_t>(y) * scale * canvas->pitch;
    Uint32* out = reinterpret_cast<Uint32*>(top);
    for (int x = 0; x < kFrameWidth; ++x) {
      const Uint32 c = colour[screen.pixels[y][x]];
      for (int k = 0; k < scale; ++k) *out++ = c;
    }
    for (int k = 1; k < scale; ++k) {
      std::memcpy(top + static_cast<size_t>(k) * canvas->pitch, top, row_bytes);
    }
  }
  SDL_Rect rows = {0, first * scale, kFrameWidth * scale, (end - first) * scale};
  SDL_Rect placed = {left, top + first * scale, rows.w, rows.h};
  SDL_Rect copied = placed;
  SDL_BlitSurface(canvas, &rows, target, &copied);
  return placed;
}

// The canvas for the frame at factor, in place of the one before.
bool MakeCanvas(int factor) {
  SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth * factor,
                                                     kFrameHeight * factor, 32,
                                                     SDL_PIXELFORMAT_RGB888);
  if (made == nullptr) return false;
  SDL_FreeSurface(canvas);
  canvas = made;
  scale = factor;
  return true;
}

// The factor and place of the frame in a window surface of this size; a
// canvas that cannot be made for a new factor keeps the old one.
void FitToWindow(int width, int height) {
  const int factor = SdlFitFactor(width, height);
  if (factor != scale) MakeCanvas(factor);
  left = SdlFrameOffset(width, kFrameWidth * scale);
  top = SdlFrameOffset(height, kFrameHeight * scale);
}

// The demo's icon, so that the window is found by it on the desktop's
// task bar; a window without it is no failure.
void SetWindowIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(kWindowIconRgba), kWindowIconSide, kWindowIconSide, 32,
      kWindowIconSide * 4, SDL_PIXELFORMAT_ABGR8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The window's X11 id, and the X events that SDL passes on untranslated,
// so that a destruction of the window by another client is seen: SDL
// itself ignores it and would wait for events that never come.
void WatchForDestruction() {
  x_window = None;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  x_window = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool RowShown(const SoftScreen& screen, int y) {
  return std::memcmp(shown_pixels[y], screen.pixels[y], sizeof shown_pixels[y]) == 0;
}

}  // namespace

int SdlScaleForDesktop(int width, int height) {
  const int across = width / kFrameWidth;
  const int down = (height - kTitleBarRoom) / kFrameHeight;
  const int factor = across < down ? across : down;
  return factor < 1 ? 1 : factor;
}

int SdlFitFactor(int width, int height) {
  const int across = width / kFrameWidth;
  const int down = height / kFrameHeight;
  const int factor = across < down ? across : down;
  return factor < 1 ? 1 : factor;
}

int SdlFrameOffset(int window_side, int frame_side) {
  return window_side > frame_side ? (window_side - frame_side) / 2 : 0;
}

uint8_t SdlEightBitLevel(uint8_t six_bit) {
  const unsigned v = six_bit & 63u;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// SDL talks to the X server over more than one connection, and requests
// already on their way when the window is destroyed (a window-manager
// message, a key sent to it) come back as BadWindow errors after it is
// gone. The default handler would end the program with exit code 1 just as
// it finishes; such an error is harmless and is passed over. Every other
// error is reported and ends the program, as the default handler does.
static int PassOverVanishedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "pixtak: X error: %s (request %d)\n", text,
               static_cast<int>(error->request_code));
  std::exit(1);
}

// Why no window can be shown, as one line on standard error: the terminal
// is where the user looks when no window comes.
static void SayWhy(const char* what, const char* detail) {
  std::fprintf(stderr, "pixtak: %s%s\n", what, detail);
}

static const char* DesktopName() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr ? name : "";
}

static const char* DesktopDrivers() {
  if (!HasEnvironment("DISPLAY")) return "wayland";
  return HasEnvironment("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
}

int DisplayAvailable(void) {
  if (video_ready) return 1;
  // Without a desktop to talk to, SDL would try console drivers instead.
  if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
    SayWhy("no display: neither DISPLAY nor WAYLAND_DISPLAY is set", "");
    return 0;
  }
  // Ctrl+C in the terminal should end the program as usual, not wait for
  // the next key read.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The frame is copied as it is, so the window needs no 3D renderer; left
  // to choose, SDL would make one and put a new window in place of the
  // first.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SkipMissingSessionBus();
  // Only the desktops the environment names are tried (unless the user
  // chose a driver): left to itself SDL would go on to a driver that shows
  // nothing, and its failure would say nothing of the display.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, DesktopDrivers(), SDL_HINT_DEFAULT);
  // Set before SDL starts, so that SDL's own handler passes errors on to it.
  XSetErrorHandler(PassOverVanishedWindow);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = std::string("cannot open display ") + DesktopName() + ": ";
    SayWhy(why.c_str(), SDL_GetError());
    return 0;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!IsDesktopDriver(driver)) {
    SayWhy("no window on SDL's video driver ", driver != nullptr ? driver : "(none)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
  }
  video_ready = true;
  return 1;
}

int DisplayOpen(const SoftScreen& screen) {
  frame = &screen;
  if (window != nullptr) return 1;
  if (!DisplayAvailable()) return 0;
  scale = ScaleForCurrentDesktop();
  window = SDL_CreateWindow("PIXTAK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kFrameWidth * scale, kFrameHeight * scale,
                            SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    SayWhy("cannot open the window: ", SDL_GetError());
    return 0;
  }
  SDL_SetWindowMinimumSize(window, kFrameWidth, kFrameHeight);
  if (!MakeCanvas(scale)) {
    SayWhy("cannot open the window: ", SDL_GetError());
    SDL_DestroyWindow(window);
    window = nullptr;
    return 0;
  }
  SetWindowIcon();
  WatchForDestruction();
  SDL_StartTextInput();
  shown_valid = false;
  DisplayPresent();
  return 1;
}

void DisplayClose(void) {
  if (window != nullptr) {
    SDL_StopTextInput();
    SDL_FreeSurface(canvas);
    canvas = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    x_window = None;
  }
  shown_valid = false;
  if (video_ready) {
    SDL_Quit();
    video_ready = false;
  }
}

// Paints what differs from the picture in the window: after a change of
// the colour registers or a lost picture the whole frame, otherwise only
// the runs of rows that changed, so that showing one new line of text
// costs a few rows and not the screen.
void DisplayPresent(void) {
  if (window == nullptr) return;
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return;
  const SoftScreen& screen = *frame;
  Uint32 colour[256];
  MapColours(screen, colour);
  const bool whole = !shown_valid || target != shown_surface || target->w != shown_width ||
                     target->h != shown_height ||
                     std::memcmp(shown_registers, screen.registers, sizeof shown_registers) != 0;
  if (whole) {
    FitToWindow(target->w, target->h);
    SDL_FillRect(target, nullptr, colour[screen.fill_colour]);
    PaintRows(screen, colour, 0, kFrameHeight, target);
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_Rect changed[kFrameHeight / 2 + 1];
    int count = 0;
    int y = 0;
    while (y < kFrameHeight) {
      if (RowShown(screen, y)) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < kFrameHeight && !RowShown(screen, y)) ++y;
      changed[count++] = PaintRows(screen, colour, first, y, target);
    }
    if (count > 0) SDL_UpdateWindowSurfaceRects(window, changed, count);
  }
  std::memcpy(shown_pixels, screen.pixels, sizeof shown_pixels);
  std::memcpy(shown_registers, screen.registers, sizeof shown_registers);
  shown_surface = target;
  shown_width = target->w;
  shown_height = target->h;
  shown_valid = true;
}

int SdlWindowOpen(void) { return window != nullptr; }

int SdlWindowDestroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || x_window == None) return 0;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x_event = message->msg.x11.event;
  return x_event.type == DestroyNotify && x_event.xdestroywindow.window == x_window;
}

void SdlWindowDamaged(void) { shown_valid = false; }

int DisplayShowsOutput(void) { return window != nullptr; }
