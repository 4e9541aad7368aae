// Far blocks on Linux: memory of the process in a small table, so that the
// code that uses them runs, and is checked, by the host's tests as it runs
// under DOS. A copy outside its block is a fault of the caller and ends the
// program at once, where DOS would wrap within the segment.
#include "platform/far_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum { kBlocks = 8 };
uint8_t* g_blocks[kBlocks];
uint32_t g_bytes[kBlocks];

uint8_t* BlockBytes(const FarBlock* block, uint32_t offset, uint32_t count) {
  unsigned index = block->handle - 1u;
  if (block->handle == 0 || index >= kBlocks || g_blocks[index] == nullptr ||
      offset > g_bytes[index] || count > g_bytes[index] - offset) {
    fprintf(stderr, "far block copy outside the block (offset %u, count %u)\n",
            static_cast<unsigned>(offset), static_cast<unsigned>(count));
    abort();
  }
  return g_blocks[index] + offset;
}

}  // namespace

bool TakeFarBlock(uint32_t bytes, FarBlock* block) {
  block->handle = 0;
  block->bytes = 0;
  if (bytes == 0 || bytes > kFarBlockMostBytes) return false;
  for (unsigned i = 0; i < kBlocks; i++) {
    if (g_blocks[i] != nullptr) continue;
    g_blocks[i] = static_cast<uint8_t*>(calloc(bytes, 1));
    if (g_blocks[i] == nullptr) return false;
    g_bytes[i] = bytes;
    block->handle = static_cast<uint16_t>(i + 1);
    block->bytes = bytes;
    return true;
  }
  return false;
}

void ReleaseFarBlock(FarBlock* block) {
  unsigned index = block->handle - 1u;
  if (block->handle != 0 && index < kBlocks) {
    free(g_blocks[index]);
    g_blocks[index] = nullptr;
    g_bytes[index] = 0;
  }
  block->handle = 0;
  block->bytes = 0;
}

void CopyToFar(const FarBlock* block, uint32_t offset, const uint8_t* from, uint32_t count) {
  uint8_t* to = BlockBytes(block, offset, count);
  if (count > 0) memcpy(to, from, count);
}

void CopyFromFar(uint8_t* to, const FarBlock* block, uint32_t offset, uint32_t count) {
  const uint8_t* from = BlockBytes(block, offset, count);
  if (count > 0) memcpy(to, from, count);
}
