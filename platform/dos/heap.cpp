// Blocks lie back to back from the arena's start, each behind a header of
// its total length and a mark that tells a used block from a free one, so
// that free can refuse a pointer it never gave out or already got back.
// Free neighbours are merged as the search passes them.
#include "platform/dos/heap.h"

#include <cstdint>

namespace {

const uint32_t kUsedMark = 0x55534544u;  // "USED"
const uint32_t kFreeMark = 0x46524545u;  // "FREE"
const size_t kHeaderSize = 8;
const size_t kAlignment = 4;

unsigned char* g_arena_start = nullptr;
unsigned char* g_arena_end = nullptr;

uint32_t ReadWord(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void WriteWord(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
  at[2] = static_cast<unsigned char>(value >> 16);
  at[3] = static_cast<unsigned char>(value >> 24);
}

size_t BlockLength(const unsigned char* block) { return ReadWord(block); }
uint32_t BlockMark(const unsigned char* block) { return ReadWord(block + 4); }

void SetBlock(unsigned char* block, size_t length, uint32_t mark) {
  WriteWord(block, static_cast<uint32_t>(length));
  WriteWord(block + 4, mark);
}

// Joins the free blocks that follow a free block into it.
void MergeFollowing(unsigned char* block) {
  size_t length = BlockLength(block);
  while (block + length < g_arena_end && BlockMark(block + length) == kFreeMark) {
    length += BlockLength(block + length);
  }
  SetBlock(block, length, kFreeMark);
}

}  // namespace

void HeapInit(void* base, size_t size) {
  uintptr_t start = reinterpret_cast<uintptr_t>(base);
  uintptr_t aligned = (start + kAlignment - 1) & ~static_cast<uintptr_t>(kAlignment - 1);
  size_t lost = aligned - start;
  g_arena_start = nullptr;
  g_arena_end = nullptr;
  if (base == nullptr || size < lost + kHeaderSize + kAlignment) return;
  size_t usable = (size - lost) & ~(kAlignment - 1);
  g_arena_start = reinterpret_cast<unsigned char*>(aligned);
  g_arena_end = g_arena_start + usable;
  SetBlock(g_arena_start, usable, kFreeMark);
}

void* HeapAllocate(size_t size) {
  if (size == 0 || g_arena_start == nullptr) return nullptr;
  size_t arena = static_cast<size_t>(g_arena_end - g_arena_start);
  if (size > arena - kHeaderSize) return nullptr;
  size_t needed = (size + kHeaderSize + kAlignment - 1) & ~(kAlignment - 1);
  for (unsigned char* block = g_arena_start; block < g_arena_end;
       block += BlockLength(block)) {
    if (BlockMark(block) != kFreeMark) continue;
    MergeFollowing(block);
    size_t length = BlockLength(block);
    if (length < needed) continue;
    // Split off the rest when it can hold a block of its own.
    if (length - needed >= kHeaderSize + kAlignment) {
      SetBlock(block + needed, length - needed, kFreeMark);
      length = needed;
    }
    SetBlock(block, length, kUsedMark);
    return block + kHeaderSize;
  }
  return nullptr;
}

void HeapRelease(void* pointer) {
  if (pointer == nullptr || g_arena_start == nullptr) return;
  unsigned char* data = static_cast<unsigned char*>(pointer);
  if (data < g_arena_start + kHeaderSize || data >= g_arena_end) return;
  // Only a block reached by walking the arena counts, so that a stray
  // pointer whose bytes happen to look like a header is refused too.
  for (unsigned char* block = g_arena_start; block < g_arena_end;
       block += BlockLength(block)) {
    if (block + kHeaderSize == data) {
      if (BlockMark(block) == kUsedMark) MergeFollowing(block);
      return;
    }
    if (block + kHeaderSize > data) return;
  }
}
