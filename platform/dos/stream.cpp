// Streams keep one 512-byte buffer each, taken from a fixed table, and use
// it in one direction only: the modes "rb", "wb", "wbx" (a new file only)
// and "ab" never mix reading and writing. A reading stream holds bytes fetched ahead of the caller; a
// writing stream holds bytes not yet given to DOS.
#include "platform/dos/stream.h"

#include <cstring>

#include "platform/dos/dos_calls.h"
#include "platform/locked_append.h"

static unsigned char g_stream_buffers[kStreamSlots][kStreamBufferSize];

DosStream g_stream_table[kStreamSlots] = {
    {1, kStreamInUse | kStreamWrite | kStreamText | kStreamFlushEach,
     g_stream_buffers[0], 0, 0, 0, 0},
    {2, kStreamInUse | kStreamWrite | kStreamText | kStreamFlushEach,
     g_stream_buffers[1], 0, 0, 0, 0},
};

static bool IsStandardStream(const DosStream* stream) {
  return stream < &g_stream_table[kStandardStreams];
}

static DosStream* FreeSlot(void) {
  for (int i = kStandardStreams; i < kStreamSlots; ++i) {
    if (!(g_stream_table[i].flags & kStreamInUse)) return &g_stream_table[i];
  }
  return nullptr;
}

// The handle for the mode, and the position it starts at.
static int OpenHandle(const char* path, const char* mode, int* flags, long* position) {
  *position = 0;
  if (strcmp(mode, "rb") == 0) {
    *flags = kStreamRead;
    return DosOpen(path, kDosReadOnly);
  }
  if (strcmp(mode, "wb") == 0) {
    *flags = kStreamWrite;
    return DosCreate(path);
  }
  if (strcmp(mode, "wbx") == 0) {
    *flags = kStreamWrite;
    return DosCreateNew(path);
  }
  if (strcmp(mode, "ab") == 0) {
    // Opened as the locked append opens: never emptied, at its end.
    *flags = kStreamWrite | kStreamAppend;
    return AppendOpen(path, position);
  }
  return -1;
}

DosStream* StreamOpen(const char* path, const char* mode) {
  DosStream* stream = FreeSlot();
  if (stream == nullptr) return nullptr;
  int flags = 0;
  long position;
  int handle = OpenHandle(path, mode, &flags, &position);
  if (handle < 0) return nullptr;
  stream->handle = handle;
  stream->flags = kStreamInUse | flags;
  stream->buffer = g_stream_buffers[stream - g_stream_table];
  stream->count = 0;
  stream->index = 0;
  stream->position = position;
  stream->buffer_at = position;
  return stream;
}

static int IsOpen(const DosStream* stream) {
  return stream != nullptr && (stream->flags & kStreamInUse);
}

// Gives the buffered bytes of a writing stream to DOS. Appending streams
// write at the end of the file whatever another handle did meanwhile.
static int WriteOut(DosStream* stream) {
  if (stream->count == 0) return 0;
  size_t pending = stream->count;
  stream->count = 0;
  if (stream->flags & kStreamAppend) {
    long end = DosSeek(stream->handle, 0, kDosFromEnd);
    if (end < 0) {
      stream->flags |= kStreamFailed;
      return -1;
    }
    stream->position = end;
  }
  long written = DosWrite(stream->handle, stream->buffer, pending);
  if (written > 0) stream->position += written;
  if (written != static_cast<long>(pending)) {
    stream->flags |= kStreamFailed;
    return -1;
  }
  return 0;
}

int StreamFlush(DosStream* stream) {
  if (!IsOpen(stream)) return -1;
  if (!(stream->flags & kStreamWrite)) return 0;
  return WriteOut(stream);
}

int StreamClose(DosStream* stream) {
  if (!IsOpen(stream) || IsStandardStream(stream)) return -1;
  int result = StreamFlush(stream);
  if (stream->flags & kStreamFailed) result = -1;
  if (DosClose(stream->handle) != 0) result = -1;
  stream->flags = 0;
  stream->count = 0;
  stream->index = 0;
  return result;
}

void StreamCloseAll(void) {
  for (int i = 0; i < kStandardStreams; ++i) StreamFlush(&g_stream_table[i]);
  for (int i = kStandardStreams; i < kStreamSlots; ++i) {
    if (g_stream_table[i].flags & kStreamInUse) StreamClose(&g_stream_table[i]);
  }
}

// Total bytes of count items of size bytes, or 0 when the product would
// not fit a size_t.
static size_t ItemBytes(size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  if (count > static_cast<size_t>(-1) / size) return 0;
  return size * count;
}

size_t StreamRead(void* data, size_t size, size_t count, DosStream* stream) {
  if (!IsOpen(stream) || !(stream->flags & kStreamRead)) return 0;
  // One item the buffer holds whole, as a header or a colour table entry:
  // one copy, without the loop's bookkeeping.
  if (count == 1 && size != 0 && stream->index < stream->count &&
      size <= stream->count - stream->index) {
    memcpy(data, stream->buffer + stream->index, size);
    stream->index += size;
    return 1;
  }
  size_t wanted = ItemBytes(size, count);
  if (wanted == 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(data);
  size_t got = 0;
  while (got < wanted) {
    if (stream->index < stream->count) {
      size_t take = stream->count - stream->index;
      if (take > wanted - got) take = wanted - got;
      memcpy(out + got, stream->buffer + stream->index, take);
      stream->index += take;
      got += take;
      continue;
    }
    // The next byte lies at or past the buffer's end; the handle stands
    // elsewhere after a seek that kept the buffer.
    long next = stream->buffer_at + static_cast<long>(stream->index);
    stream->index = 0;
    stream->count = 0;
    stream->buffer_at = next;
    if (stream->position != next) {
      if (DosSeek(stream->handle, next, kDosFromStart) != next) break;
      stream->position = next;
    }
    size_t left = wanted - got;
    // A request of a whole buffer or more goes straight into the caller's
    // memory; smaller ones fill the buffer and take from it.
    unsigned char* target = left >= kStreamBufferSize ? out + got : stream->buffer;
    size_t ask = left >= kStreamBufferSize ? left : kStreamBufferSize;
    long read = DosRead(stream->handle, target, ask);
    if (read <= 0) break;
    stream->position += read;
    if (target == stream->buffer) {
      stream->count = static_cast<size_t>(read);
    } else {
      got += static_cast<size_t>(read);
      stream->buffer_at = stream->position;
    }
  }
  return got / size;
}

// Copies bytes into the buffer, writing it out whenever it fills.
static int PutBytes(DosStream* stream, const unsigned char* data, size_t length) {
  while (length > 0) {
    if (stream->count == kStreamBufferSize && WriteOut(stream) != 0) return -1;
    size_t room = kStreamBufferSize - stream->count;
    size_t take = length < room ? length : room;
    memcpy(stream->buffer + stream->count, data, take);
    stream->count += take;
    data += take;
    length -= take;
  }
  return 0;
}

// Text mode: every line end goes out as CR LF.
static int PutText(DosStream* stream, const unsigned char* data, size_t length) {
  static const unsigned char kLineEnd[2] = {'\r', '\n'};
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (data[i] != '\n') continue;
    if (PutBytes(stream, data + start, i - start) != 0) return -1;
    if (PutBytes(stream, kLineEnd, 2) != 0) return -1;
    start = i + 1;
  }
  return PutBytes(stream, data + start, length - start);
}

int StreamPut(DosStream* stream, const char* data, size_t length) {
  if (!IsOpen(stream) || !(stream->flags & kStreamWrite)) return -1;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  if (stream->flags & kStreamText) return PutText(stream, bytes, length);
  return PutBytes(stream, bytes, length);
}

void StreamEndCall(DosStream* stream) {
  if (IsOpen(stream) && (stream->flags & kStreamFlushEach)) WriteOut(stream);
}

size_t StreamWrite(const void* data, size_t size, size_t count,
                   DosStream* stream) {
  size_t total = ItemBytes(size, count);
  if (total == 0) return 0;
  if (StreamPut(stream, static_cast<const char*>(data), total) != 0) return 0;
  StreamEndCall(stream);
  if (stream->flags & kStreamFailed) return 0;
  return count;
}

// True when a reading stream's target, a position in the file, lies in
// its buffer or at the buffer's end, so that a seek there needs no DOS call.
static bool InBuffer(const DosStream* stream, long target) {
  return target >= stream->buffer_at &&
         target <= stream->buffer_at + static_cast<long>(stream->count);
}

int StreamSeek(DosStream* stream, long offset, int whence) {
  if (!IsOpen(stream) || IsStandardStream(stream)) return -1;
  int origin;
  if (whence == kDosFromStart) {
    if (offset < 0) return -1;
    origin = kDosFromStart;
  } else if (whence == kDosFromEnd) {
    origin = kDosFromEnd;
  } else {
    return -1;
  }
  if (stream->flags & kStreamRead) {
    // The reader goes from a directory entry to the file's end and back to
    // the bytes it fetched last: a seek forward keeps them for that return.
    long target = offset;
    if (origin != kDosFromStart || !InBuffer(stream, target)) {
      target = DosSeek(stream->handle, offset, origin);
      if (target < 0) return -1;
      stream->position = target;
    }
    if (target >= stream->buffer_at) {
      stream->index = static_cast<size_t>(target - stream->buffer_at);
    } else {
      stream->count = 0;
      stream->index = 0;
      stream->buffer_at = target;
    }
    return 0;
  }
  if (StreamFlush(stream) != 0) return -1;
  stream->count = 0;
  stream->index = 0;
  long position = DosSeek(stream->handle, offset, origin);
  if (position < 0) return -1;
  stream->position = position;
  return 0;
}

long StreamTell(DosStream* stream) {
  if (!IsOpen(stream) || IsStandardStream(stream)) return -1;
  if (stream->flags & kStreamRead) {
    return stream->buffer_at + static_cast<long>(stream->index);
  }
  return stream->position + static_cast<long>(stream->count);
}
