/*
 * Serves the console's key functions from a queue in memory: a load fills it and resets the
 * counters, break flag and hook, and a read takes one byte off its front. Polling removes nothing.
 * The state is shared program-wide, so each test should load its own script first.
 */
#include "tests/support/scripted_console.h"

#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

namespace {

// Far more polls than any real wait loop makes before a key arrives in a
// script, and still over in a moment.
const long kEmptyPollLimit = 1000000;

// Built on first call, so a load during static initialization still finds a constructed queue.
std::deque<unsigned char>& Script() {
  static std::deque<unsigned char> script;
  return script;
}

std::function<void()>& BeforeEachRead() {
  static std::function<void()> look;
  return look;
}

size_t g_reads = 0;
bool g_break = false;
long g_empty_polls = 0;

[[noreturn]] void GiveUp(const char* what) {
  fprintf(stderr,
          "scripted console: %s, but the script is empty (%lu characters "
          "read since it was loaded)\n",
          what, (unsigned long)g_reads);
  fflush(stderr);
  abort();
}

}  // namespace

void ScriptedConsoleLoadBytes(const unsigned char* keys, size_t count) {
  Script().assign(keys, keys + count);
  BeforeEachRead() = nullptr;
  g_reads = 0;
  g_empty_polls = 0;
  g_break = false;
}

void ScriptedConsoleLoad(const char* keys) {
  ScriptedConsoleLoadBytes(reinterpret_cast<const unsigned char*>(keys),
                           strlen(keys));
}

size_t ScriptedConsoleRemaining(void) { return Script().size(); }

size_t ScriptedConsoleReads(void) { return g_reads; }

int ConsoleKeyAvailable(void) {
  if (!Script().empty()) return 1;
  // Only a read or a load restarts this count; the 1000000th empty poll aborts.
  if (++g_empty_polls >= kEmptyPollLimit) GiveUp("a loop waits for a key");
  return 0;
}

void ScriptedConsoleBeforeEachRead(std::function<void()> look) {
  BeforeEachRead() = std::move(look);
}

int ConsoleReadChar(void) {
  // Runs before the key is taken, so ScriptedConsoleRemaining still counts it here.
  if (BeforeEachRead()) BeforeEachRead()();
  if (Script().empty()) GiveUp("a key was read");
  // Bytes are unsigned, so 0xE0 is returned as 224, not a negative number.
  int key = Script().front();
  Script().pop_front();
  g_reads += 1;
  g_empty_polls = 0;
  // The break key is still returned, and the flag stays set until the next load.
  if (key == kConsoleBreakCharacter) g_break = true;
  return key;
}

void ConsoleDiscardKeys(void) {}

void ConsoleCatchBreaks(void) {}

int ConsoleBreakRequested(void) { return g_break; }
