// pixtak_bench FILE...: the time of pixtak's whole turn of an image on
// Linux, in-process and without a window.
//
// Each icon file is imported again and again as pixtak imports it (fill,
// read, reduce, compose, capture, question screen), every question answered
// 'y' by the console beside this file, so each image is appended to
// "iconlib.xx" as well. The runs take place in a fresh temporary directory,
// and the library is removed between batches, outside the timing. Per file
// it prints the median over the batches of the time per image, then the
// time per image of one round over all the files.
#include "pixtak/import_icon_file.h"
#include "platform/graphics_kit.h"
#include "tests/support/null_display.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

long BenchAnswersGiven(void);

namespace {

constexpr int kBatches = 15;
constexpr double kBatchSeconds = 0.02;

using Clock = std::chrono::steady_clock;

struct FileFigure {
  std::string name;
  long images_per_round = 0;
  double us_per_image = 0;
};

// One import of the file; false when it fails. Counts the images shown.
bool ImportOnce(const std::string& path, long* images) {
  long before = BenchAnswersGiven();
  if (ImportIconFile(path.c_str()) != 0) return false;
  *images = BenchAnswersGiven() - before;
  return true;
}

bool MeasureFile(const std::string& path, FileFigure* figure) {
  figure->name = path;
  if (!ImportOnce(path, &figure->images_per_round) || figure->images_per_round == 0) {
    return false;
  }
  std::vector<double> batches;
  for (int b = 0; b < kBatches; ++b) {
    long images = 0;
    Clock::time_point start = Clock::now();
    double elapsed = 0;
    while (elapsed < kBatchSeconds) {
      long shown;
      if (!ImportOnce(path, &shown)) return false;
      images += shown;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    batches.push_back(elapsed * 1e6 / images);
    std::remove("iconlib.xx");
  }
  std::sort(batches.begin(), batches.end());
  figure->us_per_image = batches[batches.size() / 2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pixtak_bench FILE...\n");
    return 2;
  }
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) paths.push_back(std::filesystem::absolute(argv[i]).string());
  std::string folder_pattern =
      (std::filesystem::temp_directory_path() / "pixtak_bench_XXXXXX").string();
  std::vector<char> folder(folder_pattern.begin(), folder_pattern.end());
  folder.push_back('\0');
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.data()) != 0) {
    std::fprintf(stderr, "pixtak_bench: cannot make a temporary directory\n");
    return 1;
  }
  NullDisplayReset();
  int result = 0;
  if (!DetectAdapter() || !SetMode640x480()) {
    std::fprintf(stderr, "pixtak_bench: the software kit did not start\n");
    result = 1;
  }
  double round_us = 0;
  long round_images = 0;
  for (size_t i = 0; i < paths.size() && result == 0; ++i) {
    FileFigure figure;
    if (!MeasureFile(paths[i], &figure)) {
      std::fprintf(stderr, "\npixtak_bench: the import of %s failed\n", argv[i + 1]);
      result = 1;
      break;
    }
    std::printf("%s us_per_image %.1f\n", argv[i + 1], figure.us_per_image);
    round_us += figure.us_per_image * figure.images_per_round;
    round_images += figure.images_per_round;
  }
  SetTextMode();
  if (result == 0) {
    std::printf("total us_per_image %.1f (%ld images a round)\n", round_us / round_images,
                round_images);
  }
  std::remove("iconlib.xx");
  std::filesystem::remove(folder.data());
  return result;
}
