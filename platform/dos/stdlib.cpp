// Heap, environment, program end, and the C++ hooks g++ may call for
// objects with static lifetime.
#include <cstdlib>

#include "platform/dos/heap.h"
#include "platform/dos/runtime.h"
#include "platform/dos/stream.h"

namespace {

enum { kExitHandlers = 8 };

struct ExitHandler {
  void (*function)(void*);
  void* argument;
};

ExitHandler g_exit_handlers[kExitHandlers];
int g_exit_handler_count;

}  // namespace

extern "C" {

void* __dso_handle = &__dso_handle;

int __cxa_atexit(void (*function)(void*), void* argument, void*) {
  if (g_exit_handler_count == kExitHandlers) return -1;
  g_exit_handlers[g_exit_handler_count].function = function;
  g_exit_handlers[g_exit_handler_count].argument = argument;
  ++g_exit_handler_count;
  return 0;
}

void* malloc(size_t size) { return HeapAllocate(size); }

void free(void* block) { HeapRelease(block); }

char* getenv(const char* name) {
  return const_cast<char*>(RuntimeEnvironmentValue(name));
}

void exit(int status) {
  while (g_exit_handler_count > 0) {
    --g_exit_handler_count;
    ExitHandler* handler = &g_exit_handlers[g_exit_handler_count];
    handler->function(handler->argument);
  }
  StreamCloseAll();
  asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)) : "memory");
  for (;;) {
  }
}

}  // extern "C"
