/*
 * Finds, opens and reads the icon library and supplies the checks on single records. OpenLibrary
 * resolves the name, keeps the path it found and derives the number of whole records from the
 * length, on which ReadRecord then relies for its range check. Problems in opening are reported to
 * the user here, while ReadRecord only returns 0. A library that was opened must be closed with
 * CloseLibrary.
 */
#include "iconlib/library_file.h"

#include "pixtak/fixed_palette.h"
#include "platform/common/image_block.h"
#include "platform/graphics_kit.h"
#include "platform/locked_append.h"
#include "platform/name_case.h"
#include "platform/regular_file.h"

#include <cstring>

static const char kDefaultName[] = "iconlib.xx";

void SayLine(const char* text) {
  fputs(text, stdout);
  fputs("\n", stdout);
  fflush(stdout);
}

// 0 after the message when the name is too long or has two spellings.
static int Resolve(const char* name, char* out) {
  char other[kPathRoom];
  NameSpelling spelling = ResolveNameAnyCase(name, out, kPathRoom, other, kPathRoom);
  if (spelling == NameSpelling::kTooLong) {
    SayLine("File name too long.");
    return 0;
  }
  if (spelling == NameSpelling::kTwoSpellings) {
    printf("Cannot choose between %s and %s.\n", out, other);
    fflush(stdout);
    return 0;
  }
  return 1;
}

// Opens twice: the first time to report ordinary problems and find the path, the second time under
// the lock, so that length and record count are those of the locked file. On success the caller
// holds both the lock, released with AppendClose, and the open library.
int OpenLockedLibrary(const char* name, IconLibrary* library) {
  if (!OpenLibrary(name, library)) return -1;
  CloseLibrary(library);
  char path[kPathRoom];
  // A copy is needed because OpenLibrary writes its result into library->path, which would
  // otherwise be its input too.
  strcpy(path, library->path);
  long locked_length;
  int lock = AppendOpen(path, &locked_length);
  if (lock < 0) {
    SayLine("Cannot open icon library file.");
    return -1;
  }
  if (!OpenLibrary(path, library)) {
    AppendClose(lock);
    return -1;
  }
  return lock;
}

int OpenLibrary(const char* name, IconLibrary* library) {
  library->stream = nullptr;
  if (!Resolve(name != nullptr ? name : kDefaultName, library->path)) return 0;
  library->stream = OpenRegularFile(library->path);
  if (library->stream == nullptr) {
    SayLine("Cannot open icon library file.");
    return 0;
  }
  long length = -1;
  if (fseek(library->stream, 0, SEEK_END) == 0) length = ftell(library->stream);
  if (length < 0 || fseek(library->stream, 0, SEEK_SET) != 0) {
    SayLine("Cannot read icon library file.");
    CloseLibrary(library);
    return 0;
  }
  library->length = length;
  // Bytes after the last whole record are no error here; they are only counted in tail.
  library->records = length / kIconRecordBytes;
  library->tail = length % kIconRecordBytes;
  return 1;
}

void CloseLibrary(IconLibrary* library) {
  if (library->stream != nullptr) fclose(library->stream);
  // Makes a second call do nothing. The path stays, and OpenLockedLibrary reads it after closing.
  library->stream = nullptr;
}

int ReadRecord(IconLibrary* library, long index, IconRecord record) {
  if (index < 0 || index >= library->records) return 0;
  if (fseek(library->stream, index * kIconRecordBytes, SEEK_SET) != 0) return 0;
  return fread(record, kIconRecordBytes, 1, library->stream) == 1;
}

int NameBesideLibrary(const char* library_path, const char* file_name, char* out) {
  size_t directory = 0;
  for (size_t i = 0; library_path[i] != '\0'; i++) {
    // Ends up just past the last separator: 6 for "/data/iconlib.xx", and 0 for a bare name, which
    // gives the current directory.
    if (library_path[i] == '/' || library_path[i] == '\\' || library_path[i] == ':')
      directory = i + 1;
  }
  char joined[kPathRoom];
  // Equality is refused too, because the NUL needs a byte.
  if (directory + strlen(file_name) >= kPathRoom) {
    SayLine("File name too long.");
    return 0;
  }
  memcpy(joined, library_path, directory);
  strcpy(joined + directory, file_name);
  return Resolve(joined, out);
}

int RecordWord(const IconRecord record, int word) { return ReadBlockWord(record, 2 * word); }

int RecordHeaderRight(const IconRecord record) {
  return RecordWord(record, 0) == kIconSide - 1 && RecordWord(record, 1) == kIconSide - 1;
}

// Counts distinct values other than the background: for pixels 5, 5, 9 and one background pixel,
// colours is 2 and background 1.
void CountRecord(const IconRecord record, RecordCounts* counts) {
  unsigned char seen[kPaletteEntries];
  memset(seen, 0, sizeof seen);
  counts->colours = 0;
  counts->background = 0;
  for (int i = kBlockHeaderBytes; i < kIconRecordBytes; i++) {
    unsigned char pixel = record[i];
    if (pixel == kBackground) {
      counts->background++;
    } else if (!seen[pixel]) {
      seen[pixel] = 1;
      counts->colours++;
    }
  }
}
