// On Linux the fixed rooms are already the large ones.
#include "platform/large_memory.h"

bool TakeLargeMemory(uint32_t, uint32_t, uint32_t, LargeMemory*) { return false; }

// Every file transfer reaches its memory directly.
void GiveTransferRoom(uint8_t*, uint32_t) {}
