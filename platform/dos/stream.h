// Buffered streams over DOS handles: the stream table, its buffers and the
// operations behind fopen, fread, fwrite, fseek, ftell, fflush and fclose.
// Plain code over dos_calls.h.
#ifndef PLATFORM_DOS_STREAM_H
#define PLATFORM_DOS_STREAM_H

#include <cstddef>
#include <cstdio>

enum StreamFlag {
  kStreamInUse = 1,
  kStreamRead = 2,
  kStreamWrite = 4,
  kStreamAppend = 8,
  kStreamText = 16,       // "\n" goes out as "\r\n"
  kStreamFlushEach = 32,  // written out at the end of every call
  kStreamFailed = 64,     // a write to DOS came up short
};

// Slots 0 and 1 are standard output and standard error; files take the
// others.
const int kStandardStreams = 2;
const int kStreamSlots = 9;
const size_t kStreamBufferSize = 512;

struct DosStream {
  int handle;
  int flags;
  unsigned char* buffer;
  size_t count;     // bytes held in the buffer
  // Reading: the next byte's distance from buffer[0]; at count or beyond
  // once the buffer is used up or after a seek past its end.
  size_t index;
  long position;    // the handle's own position in the file
  // Reading: where in the file buffer[0] lies. A seek forward keeps the
  // buffer, so that one back into it needs no DOS call; the handle may then
  // stand elsewhere, and the next DOS read first puts it at the next byte.
  long buffer_at;
};

// Slot 0 is standard output (handle 1), slot 1 standard error (handle 2).
extern DosStream g_stream_table[kStreamSlots];

DosStream* StreamOpen(const char* path, const char* mode);
int StreamClose(DosStream* stream);
size_t StreamRead(void* data, size_t size, size_t count, DosStream* stream);
size_t StreamWrite(const void* data, size_t size, size_t count,
                   DosStream* stream);
// Adds bytes to a writing stream without the end-of-call flush; the
// formatted output of printf arrives in several pieces.
int StreamPut(DosStream* stream, const char* data, size_t length);
// Writes out a stream marked kStreamFlushEach.
void StreamEndCall(DosStream* stream);
int StreamSeek(DosStream* stream, long offset, int whence);
long StreamTell(DosStream* stream);
int StreamFlush(DosStream* stream);
// Flushes every writing stream and closes every file (not standard output).
void StreamCloseAll(void);

// The runtime's FILE is a DosStream; the conversions let the file services
// be built for a host test as well, which hands its streams in as FILE.
inline DosStream* StreamOfFile(FILE* file) { return reinterpret_cast<DosStream*>(file); }
inline FILE* FileOfStream(DosStream* stream) { return reinterpret_cast<FILE*>(stream); }

#endif
