// The console of pixtak on the desktop: the keys typed into its window, as
// the characters a DOS keyboard read delivers them. A printable key gives
// the character it types (so the keyboard layout, Shift and Caps Lock all
// count); Enter, Escape, Backspace and Tab give their control characters;
// function and cursor keys give 0 and then their scan code, one character
// per read. Closing the window, or its destruction by another program, ends
// the program at once with exit code 1. Ctrl+C and Ctrl+Break typed into
// the window are breaks (platform/console.h), never characters.
//
// Every wait for a key first brings the window up to date, so the user
// always answers the screen as it stands.
#include "platform/console.h"
#include "platform/display.h"
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Characters of keys taken from the window but not yet read. Typed text can
// arrive many characters at once; what does not fit is dropped, as a full
// BIOS keyboard buffer drops keys.
constexpr int kQueueSize = 64;
uint8_t queue[kQueueSize];
int queue_head = 0;
int queue_count = 0;
// Nonzero after a read took the 0 of a key whose scan code is next.
bool scan_next = false;
bool break_typed = false;

// While polling for a key, the time to let the window's events arrive
// before answering that none is there, so that a polling loop does not
// spin the processor.
constexpr Uint32 kPollWaitMs = 10;

bool QueueHasRoom(int characters) { return queue_count + characters <= kQueueSize; }

void QueuePush(uint8_t c) {
  queue[(queue_head + queue_count) % kQueueSize] = c;
  ++queue_count;
}

int QueuePop() {
  const int c = queue[queue_head];
  queue_head = (queue_head + 1) % kQueueSize;
  --queue_count;
  // Characters of typed text are never 0, so a 0 leads a scan code.
  scan_next = c == 0 && !scan_next;
  return c;
}

// DOS scan codes of the keys that arrive as 0 and the scan code; 0 for a
// key that is not one of them.
uint8_t ExtendedScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_F1: return 59;
    case SDLK_F2: return 60;
    case SDLK_F3: return 61;
    case SDLK_F4: return 62;
    case SDLK_F5: return 63;
    case SDLK_F6: return 64;
    case SDLK_F7: return 65;
    case SDLK_F8: return 66;
    case SDLK_F9: return 67;
    case SDLK_F10: return 68;
    case SDLK_F11: return 133;
    case SDLK_F12: return 134;
    case SDLK_HOME: return 71;
    case SDLK_UP: return 72;
    case SDLK_PAGEUP: return 73;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_END: return 79;
    case SDLK_DOWN: return 80;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: return 0;
  }
}

// Control characters of the keys that type no text; 0 for any other key.
uint8_t ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return 0;
  }
}

// Ctrl+C by the character the layout gives the key, Ctrl+Break by the
// key's place, whatever the desktop makes of Ctrl with Pause.
bool IsBreakKey(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) == 0) return false;
  return key.sym == SDLK_c || key.scancode == SDL_SCANCODE_PAUSE || key.sym == SDLK_PAUSE;
}

void QueueKey(SDL_Keycode key) {
  const uint8_t control = ControlCharacter(key);
  if (control != 0) {
    if (QueueHasRoom(1)) QueuePush(control);
    return;
  }
  const uint8_t scan = ExtendedScanCode(key);
  if (scan != 0 && QueueHasRoom(2)) {
    QueuePush(0);
    QueuePush(scan);
  }
}

// Typed text arrives as UTF-8. Characters up to U+00FF become their one
// byte; the rest have no single-byte form and are left out.
void QueueText(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    unsigned code;
    int length;
    if (*p < 0x80) {
      code = *p;
      length = 1;
    } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      code = ((*p & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      length = 2;
    } else {
      // Longer sequences are past U+07FF; skip the lead byte and its
      // continuation bytes.
      code = 0x100;
      length = 1;
      while ((p[length] & 0xC0) == 0x80) ++length;
    }
    if (code < 0x100 && QueueHasRoom(1)) QueuePush(static_cast<uint8_t>(code));
    p += length;
  }
}

[[noreturn]] void EndOnWindowClosed() {
  DisplayClose();
  std::exit(1);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndOnWindowClosed();
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndOnWindowClosed();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        SdlWindowDamaged();
      }
      break;
    case SDL_SYSWMEVENT:
      if (SdlWindowDestroyed(event)) EndOnWindowClosed();
      break;
    case SDL_TEXTINPUT:
      QueueText(event.text.text);
      break;
    case SDL_KEYDOWN:
      if (IsBreakKey(event.key.keysym))
        break_typed = true;
      else
        QueueKey(event.key.keysym.sym);
      break;
    default:
      break;
  }
}

// Takes events while the queue has room for the longest key; the rest wait
// in SDL's own queue, so that keys typed ahead are never lost.
void HandlePendingEvents() {
  SDL_Event event;
  while (QueueHasRoom(2) && SDL_PollEvent(&event)) HandleEvent(event);
}

// Without a window (the screen could not be opened) keys come from
// standard input; at its end every read answers Escape.
int ReadStandardInput() {
  const int c = std::getchar();
  return c == EOF ? 27 : c;
}

}  // namespace

int ConsoleKeyAvailable(void) {
  if (!SdlWindowOpen()) return 1;
  HandlePendingEvents();
  if (queue_count > 0 || break_typed) return 1;
  DisplayPresent();
  if (SDL_WaitEventTimeout(nullptr, kPollWaitMs)) HandlePendingEvents();
  return queue_count > 0 || break_typed;
}

int ConsoleReadChar(void) {
  if (!SdlWindowOpen()) return ReadStandardInput();
  HandlePendingEvents();
  while (queue_count == 0 && !break_typed) {
    DisplayPresent();
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) EndOnWindowClosed();
    HandleEvent(event);
  }
  if (queue_count == 0) return kConsoleBreakCharacter;
  return QueuePop();
}

// Every event that has arrived is handled (a close still ends the program),
// and the characters of its keys dropped. Without a window the keys come
// from standard input, which is typed ahead on purpose and kept whole.
void ConsoleDiscardKeys(void) {
  if (!SdlWindowOpen()) return;
  SDL_PumpEvents();
  SDL_Event event;
  const int kept = scan_next && queue_count > 0 ? 1 : 0;
  queue_count = kept;
  while (SDL_PollEvent(&event)) {
    HandleEvent(event);
    queue_count = kept;
  }
}

// The window's break keys are events like any other key.
void ConsoleCatchBreaks(void) {}

int ConsoleBreakRequested(void) { return break_typed; }
