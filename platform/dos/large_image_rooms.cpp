// The large image rooms under DOS. On a 386 in real mode the program enters flat
// real mode and takes one block beyond its segment for rooms of the Linux
// build's sizes, laid out back to back:
//
//   XOR rows / RGBA   256 * 256 * 4 bytes
//   pixel indices     256 * 256 entries of 2 bytes
//   AND mask          32 * 256 bytes
//   heap arena        72 KB, added to malloc's: the block that scales a
//                     256x256 image (64 KB and its header)
//   PNG work room     the PNG decoder's inflate state, window and rows,
//                     handed to it (GivePngWorkRoom)
//   PNG data          the rest, at least 16 KB and at most 1 MB
//
// Under a virtual-8086 monitor, or when no block of the fixed part and
// 16 KB of PNG data can be had, there are none.
#include "platform/large_image_rooms.h"

#include "platform/dos/big_memory.h"
#include "platform/dos/flat_mode.h"
#include "platform/dos/heap.h"
#include "platform/png/png_inflate.h"

namespace {

const uint32_t kBigSide = 256;
const uint32_t kBigXorBytes = kBigSide * kBigSide * 4;
const uint32_t kBigPixels = kBigSide * kBigSide;
const uint32_t kBigAndBytes = (kBigSide + 31) / 32 * 4 * kBigSide;
const uint32_t kHeapArenaBytes = 72 * 1024;
const uint32_t kFixedBytes =
    kBigXorBytes + 2 * kBigPixels + kBigAndBytes + kHeapArenaBytes + kPngInflateWorkBytes;
const uint32_t kLeastPngBytes = 16 * 1024;
const uint32_t kMostPngBytes = 1024 * 1024;

}  // namespace

int TakeLargeImageRooms(ImageRooms* rooms) {
  if (!EnterFlatMode()) return 0;
  BigMemory block;
  if (!TakeBigMemory(kFixedBytes + kLeastPngBytes, kFixedBytes + kMostPngBytes, &block))
    return 0;
  unsigned char* at = block.start;
  rooms->max_side = kBigSide;
  rooms->xor_bytes = at;
  rooms->xor_room = kBigXorBytes;
  at += kBigXorBytes;
  rooms->pixels = reinterpret_cast<uint16_t*>(at);
  rooms->pixel_room = kBigPixels;
  at += 2 * kBigPixels;
  rooms->and_bytes = at;
  rooms->and_room = kBigAndBytes;
  at += kBigAndBytes;
  HeapAddArena(at, kHeapArenaBytes);
  at += kHeapArenaBytes;
  GivePngWorkRoom(at, kPngInflateWorkBytes);
  at += kPngInflateWorkBytes;
  uint32_t png = block.bytes - kFixedBytes;
  rooms->png_bytes = at;
  rooms->png_room = static_cast<int32_t>(png < kMostPngBytes ? png : kMostPngBytes);
  return 1;
}
