// The large block under DOS: on a 386 in real mode the program enters flat
// real mode and takes one block beyond its segment, the heap's arena at
// its start and the caller's block after it.
#include "platform/large_memory.h"

#include "platform/dos/big_memory.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/flat_mode.h"
#include "platform/dos/heap.h"

bool TakeLargeMemory(uint32_t heap_bytes, uint32_t least, uint32_t most, LargeMemory* block) {
  if (!EnterFlatMode()) return false;
  BigMemory big;
  if (!TakeBigMemory(heap_bytes + least, heap_bytes + most, &big)) return false;
  HeapAddArena(big.start, heap_bytes);
  block->start = big.start + heap_bytes;
  block->bytes = big.bytes - heap_bytes;
  return true;
}

void GiveTransferRoom(uint8_t* room, uint32_t bytes) { DosUseBounceRoom(room, bytes); }
