#include "pixtak/image_choice.h"

#include "pixtak/import_icon_file.h"

static const RunOptions* g_options;
static void (*g_taken)(FILE* file, const ICONDIR* dir, int16_t index);
static int16_t g_best;  // of the file being imported, with --best

// How well an entry's size suits a 32x32 record: lower is better.
static int32_t SizeRank(int32_t width, int32_t height) {
  int32_t area = width * height;
  if (width == 32 && height == 32) return 0;
  if (width >= 32 && height >= 32) return area;  // the smallest larger first
  return 2 * 256 * 256 - area;                   // then the largest smaller
}

int16_t BestEntry(FILE* file, const ICONDIR* dir, const RunOptions* options) {
  long resume = ftell(file);
  int16_t best = -1;
  int32_t best_rank = 0;
  int16_t best_bits = 0;
  for (int16_t i = 0; i < dir->idCount; i++) {
    if (!EntryChosen(options, i)) continue;
    uint8_t bytes[kIconDirEntryBytes];
    if (fseek(file, kIconDirBytes + static_cast<long>(kIconDirEntryBytes) * i, SEEK_SET) != 0 ||
        fread(bytes, kIconDirEntryBytes, 1, file) != 1) {
      best = -1;
      break;
    }
    ICONDIRENTRY entry;
    DecodeIconDirEntry(bytes, &entry);
    int32_t rank = SizeRank(EntrySide(entry.bWidth), EntrySide(entry.bHeight));
    if (best < 0 || rank < best_rank || (rank == best_rank && entry.wBitCount > best_bits)) {
      best = i;
      best_rank = rank;
      best_bits = entry.wBitCount;
    }
  }
  if (resume >= 0) fseek(file, resume, SEEK_SET);
  return best;
}

// The import asks about a file's images in order from the first, so the
// best one is found when it asks about the first.
static int TakeImage(FILE* file, const ICONDIR* dir, int16_t index) {
  if (g_options->best && index == 0) g_best = BestEntry(file, dir, g_options);
  if (!EntryChosen(g_options, index)) return 0;
  if (g_options->best && index != g_best) return 0;
  if (g_taken != 0) g_taken(file, dir, index);
  return 1;
}

void ChooseImages(const RunOptions* options) {
  g_options = options;
  ChooseImportedImages(options->kind == kRunPlain ? 0 : TakeImage);
}

void WatchTakenImages(void (*taken)(FILE* file, const ICONDIR* dir, int16_t index)) {
  g_taken = taken;
}
