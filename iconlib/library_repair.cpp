// The cut is made under the lock of the library's appends, so that no
// record can be added between reading the length and cutting it.
#include "iconlib/library_repair.h"

#include "iconlib/library_file.h"
#include "platform/file_sync.h"
#include "platform/fresh_file.h"
#include "platform/locked_append.h"

#include <cstring>

static const char kTailName[] = "iconlib.tail";

// 1 when something is there under the name: an earlier tail is never
// overwritten.
static int NameTaken(const char* path) {
  FILE* stream = fopen(path, "rb");
  if (stream == nullptr) return 0;
  fclose(stream);
  return 1;
}

static int SaveTail(IconLibrary* library, const char* tail_path) {
  unsigned char bytes[kIconRecordBytes];
  long start = library->records * kIconRecordBytes;
  if (fseek(library->stream, start, SEEK_SET) != 0 ||
      fread(bytes, 1, static_cast<size_t>(library->tail), library->stream) !=
          static_cast<size_t>(library->tail)) {
    SayLine("Cannot read icon library file.");
    return 0;
  }
  FILE* out = CreateFreshFile(tail_path);
  if (out == nullptr) {
    printf("Cannot create %s.\n", tail_path);
    fflush(stdout);
    return 0;
  }
  int written = fwrite(bytes, 1, static_cast<size_t>(library->tail), out) ==
                static_cast<size_t>(library->tail);
  if (SyncFile(out) != 0) written = 0;
  if (fclose(out) != 0) written = 0;
  if (!written) {
    remove(tail_path);
    printf("Cannot write %s.\n", tail_path);
    fflush(stdout);
  }
  return written;
}

int RepairLibrary(const char* name) {
  IconLibrary library;
  int lock = OpenLockedLibrary(name, &library);
  if (lock < 0) return 1;
  int result = 1;
  char tail_path[kPathRoom];
  if (library.tail == 0) {
    SayLine("Icon library file is whole records; nothing to repair.");
    result = 0;
  } else if (NameBesideLibrary(library.path, kTailName, tail_path)) {
    if (NameTaken(tail_path)) {
      printf("Cannot save the partial record: %s is there already.\n", tail_path);
      fflush(stdout);
    } else if (SaveTail(&library, tail_path)) {
      if (AppendCutBack(lock, library.records * kIconRecordBytes) != 0) {
        remove(tail_path);
        SayLine("Cannot cut icon library file.");
      } else {
        printf("Cut %ld %s of a partial record from the end; saved in %s.\n", library.tail,
               library.tail == 1 ? "byte" : "bytes", tail_path);
        fflush(stdout);
        result = 0;
      }
    }
  }
  CloseLibrary(&library);
  if (AppendClose(lock) != 0 && result == 0) {
    SayLine("Cannot write icon library file.");
    result = 1;
  }
  return result;
}
