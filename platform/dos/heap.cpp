// Blocks lie back to back from an arena's start, each behind a header of
// its total length and a mark that tells a used block from a free one, so
// that free can refuse a pointer it never gave out or already got back.
// Free neighbours are merged as the search passes them. A second arena,
// memory beyond the program's segment, may be added; a request is served
// by the first arena with room.
#include "platform/dos/heap.h"

#include <cstdint>

namespace {

const uint32_t kUsedMark = 0x55534544u;  // "USED"
const uint32_t kFreeMark = 0x46524545u;  // "FREE"
const size_t kHeaderSize = 8;
const size_t kAlignment = 4;

enum { kArenas = 2 };

struct Arena {
  unsigned char* start;
  unsigned char* end;
};

Arena g_arenas[kArenas];
int g_arena_count = 0;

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
void MergeFollowing(const Arena* arena, unsigned char* block) {
  size_t length = BlockLength(block);
  while (block + length < arena->end && BlockMark(block + length) == kFreeMark) {
    length += BlockLength(block + length);
  }
  SetBlock(block, length, kFreeMark);
}

void* AllocateIn(const Arena* arena, size_t size) {
  size_t room = static_cast<size_t>(arena->end - arena->start);
  if (size > room - kHeaderSize) return nullptr;
  size_t needed = (size + kHeaderSize + kAlignment - 1) & ~(kAlignment - 1);
  for (unsigned char* block = arena->start; block < arena->end;
       block += BlockLength(block)) {
    if (BlockMark(block) != kFreeMark) continue;
    MergeFollowing(arena, block);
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

// Takes [base, base + size) as the next arena; nothing when it is too
// small for one block or the table is full.
void AddArena(void* base, size_t size) {
  uintptr_t start = reinterpret_cast<uintptr_t>(base);
  uintptr_t aligned = (start + kAlignment - 1) & ~static_cast<uintptr_t>(kAlignment - 1);
  size_t lost = aligned - start;
  if (base == nullptr || g_arena_count == kArenas ||
      size < lost + kHeaderSize + kAlignment)
    return;
  size_t usable = (size - lost) & ~(kAlignment - 1);
  Arena* arena = &g_arenas[g_arena_count++];
  arena->start = reinterpret_cast<unsigned char*>(aligned);
  arena->end = arena->start + usable;
  SetBlock(arena->start, usable, kFreeMark);
}

}  // namespace

void HeapInit(void* base, size_t size) {
  g_arena_count = 0;
  AddArena(base, size);
}

void HeapAddArena(void* base, size_t size) { AddArena(base, size); }

void* HeapAllocate(size_t size) {
  if (size == 0) return nullptr;
  for (int i = 0; i < g_arena_count; ++i) {
    void* block = AllocateIn(&g_arenas[i], size);
    if (block != nullptr) return block;
  }
  return nullptr;
}

void HeapRelease(void* pointer) {
  if (pointer == nullptr) return;
  unsigned char* data = static_cast<unsigned char*>(pointer);
  for (int i = 0; i < g_arena_count; ++i) {
    const Arena* arena = &g_arenas[i];
    if (data < arena->start + kHeaderSize || data >= arena->end) continue;
    // Only a block reached by walking the arena counts, so that a stray
    // pointer whose bytes happen to look like a header is refused too.
    for (unsigned char* block = arena->start; block < arena->end;
         block += BlockLength(block)) {
      if (block + kHeaderSize == data) {
        if (BlockMark(block) == kUsedMark) MergeFollowing(arena, block);
        return;
      }
      if (block + kHeaderSize > data) return;
    }
  }
}
