// INT 21h from g++ -m16 code. DS, ES and SS all hold the program's data
// segment, so a near pointer is a valid DS:DX (or ES:DI) address; its upper
// 16 bits are zero. DOS reports failure by the carry flag, read through a
// flag output. Counts are 16-bit for DOS: longer transfers go in pieces.
//
// In flat real mode a pointer may lie beyond the program's segment, out of
// reach of DOS, which takes only the low 16 bits of the offset: such
// transfers go through a buffer in the segment, piece by piece.
#include "platform/dos/dos_calls.h"

#include <cstdint>
#include <cstring>

namespace {

const size_t kLargestTransfer = 0xFE00;
const size_t kBounceBytes = 512;
const unsigned kReadFunction = 0x3F00;

unsigned char g_own_bounce[kBounceBytes];
unsigned char* g_bounce = g_own_bounce;
size_t g_bounce_bytes = kBounceBytes;

bool InSegment(const unsigned char* at, size_t count) {
  uintptr_t offset = reinterpret_cast<uintptr_t>(at);
  return offset <= 0x10000 && count <= 0x10000 - offset;
}

// A call that takes DS:DX and gives AX, for the path functions.
int PathCall(unsigned function, const char* path, unsigned cx) {
  uint32_t ax;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=@ccc"(failed)
               : "a"(function), "c"(cx), "d"(path)
               : "memory");
  return failed ? -1 : static_cast<int>(ax & 0xFFFF);
}

// A call that takes a handle in BX and gives AX.
int HandleCall(unsigned function, int handle) {
  uint32_t ax;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=@ccc"(failed)
               : "a"(function), "b"(handle)
               : "memory");
  return failed ? -1 : static_cast<int>(ax & 0xFFFF);
}

long Transfer(unsigned function, int handle, void* data, size_t count) {
  unsigned char* at = static_cast<unsigned char*>(data);
  long done = 0;
  do {
    size_t piece = count < kLargestTransfer ? count : kLargestTransfer;
    unsigned char* buffer = at;
    if (!InSegment(at, piece)) {
      if (piece > g_bounce_bytes) piece = g_bounce_bytes;
      buffer = g_bounce;
      if (function != kReadFunction) memcpy(buffer, at, piece);
    }
    uint32_t ax;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : "a"(function), "b"(handle), "c"(piece), "d"(buffer)
                 : "memory");
    if (failed) return done > 0 ? done : -1;
    size_t moved = ax & 0xFFFF;
    if (buffer != at && function == kReadFunction) memcpy(at, buffer, moved);
    done += static_cast<long>(moved);
    at += moved;
    count -= moved;
    if (moved < piece) break;
  } while (count > 0);
  return done;
}

}  // namespace

void DosUseBounceRoom(unsigned char* room, size_t bytes) {
  if (bytes > kLargestTransfer) bytes = kLargestTransfer;
  if (bytes < kBounceBytes || !InSegment(room, bytes)) return;
  g_bounce = room;
  g_bounce_bytes = bytes;
}

int DosCreate(const char* path) { return PathCall(0x3C00, path, 0); }

int DosCreateNew(const char* path) { return PathCall(0x5B00, path, 0); }

int DosOpen(const char* path, int access) {
  return PathCall(0x3D00 | (access & 3), path, 0);
}

long DosRead(int handle, void* data, size_t count) {
  return Transfer(kReadFunction, handle, data, count);
}

long DosWrite(int handle, const void* data, size_t count) {
  // A count of 0 is a call of its own: it sets the file's length.
  if (count == 0) {
    uint32_t ax;
    bool failed;
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : "a"(0x4000), "b"(handle), "c"(0), "d"(data)
                 : "memory");
    return failed ? -1 : 0;
  }
  return Transfer(0x4000, handle, const_cast<void*>(data), count);
}

long DosSeek(int handle, long offset, int origin) {
  uint32_t ax;
  uint32_t dx;
  bool failed;
  uint32_t bits = static_cast<uint32_t>(offset);
  asm volatile("int $0x21"
               : "=a"(ax), "=d"(dx), "=@ccc"(failed)
               : "a"(0x4200 | (origin & 3)), "b"(handle), "c"(bits >> 16),
                 "d"(bits & 0xFFFF)
               : "memory");
  if (failed) return -1;
  return static_cast<long>((dx & 0xFFFF) << 16 | (ax & 0xFFFF));
}

int DosClose(int handle) { return HandleCall(0x3E00, handle) < 0 ? -1 : 0; }

int DosDelete(const char* path) { return PathCall(0x4100, path, 0) < 0 ? -1 : 0; }

int DosRename(const char* from, const char* to) {
  uint32_t ax;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=@ccc"(failed)
               : "a"(0x5600), "d"(from), "D"(to)
               : "memory");
  return failed ? -1 : 0;
}

int DosCommit(int handle) {
  uint32_t ax;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=@ccc"(failed)
               : "a"(0x6800), "b"(handle)
               : "memory");
  return failed ? static_cast<int>(ax & 0xFFFF) : 0;
}

// AH=25h takes the vector as DS:DX; a handler lies in the code segment,
// so DS is CS for the call.
void DosSetVector(int number, void (*handler)(void)) {
  uint32_t offset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handler));
  uint32_t ax;
  asm volatile(
      "pushw %%ds\n\t"
      "pushw %%cs\n\t"
      "popw %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      : "=a"(ax)
      : "a"(0x2500 | (number & 0xFF)), "d"(offset & 0xFFFF)
      : "memory", "cc");
}

int DosDeviceInformation(int handle) {
  uint32_t ax;
  uint32_t dx;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=d"(dx), "=@ccc"(failed)
               : "a"(0x4400), "b"(handle)
               : "memory");
  return failed ? -1 : static_cast<int>(dx & 0xFFFF);
}

int DosCurrentDrive(void) {
  uint32_t ax;
  asm volatile("int $0x21" : "=a"(ax) : "a"(0x1900) : "memory", "cc");
  return static_cast<int>(ax & 0xFF);
}

void DosSelectDrive(int drive) {
  uint32_t ax;
  asm volatile("int $0x21"
               : "=a"(ax)
               : "a"(0x0E00), "d"(drive & 0xFF)
               : "memory", "cc");
}

int DosCurrentDirectory(int drive, char* out64) {
  uint32_t ax;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=@ccc"(failed)
               : "a"(0x4700), "d"((drive + 1) & 0xFF), "S"(out64)
               : "memory");
  return failed ? -1 : 0;
}

int DosGetAttributes(const char* path) {
  uint32_t ax;
  uint32_t cx;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(ax), "=c"(cx), "=@ccc"(failed)
               : "a"(0x4300), "d"(path)
               : "memory");
  return failed ? -1 : static_cast<int>(cx & 0xFFFF);
}

int DosChangeDirectory(const char* path) {
  return PathCall(0x3B00, path, 0) < 0 ? -1 : 0;
}
