// The frames iconlib show puts on the screen, computed on the software kit
// alone: the same entry as the iconlib binary, a display that shows
// nothing, and a console that answers from a script and, whenever the
// program waits for a key with none left over, first writes the frame as it
// stands to a PPM file (eight-bit colours from the six-bit registers, as a
// window's screenshot shows them).
//
//   iconlib_reference <frame-dir> <keys> <iconlib arguments...>
//
// <keys> lists the characters typed at each wait, the waits separated by
// '/', the characters of one wait as decimal codes separated by ',':
// PgDn and then Esc is "0,81/27". Frames are written as
// <frame-dir>/frame-0.ppm, frame-1.ppm, ... The exit code is iconlib's, or
// 3 when it waits once more than the keys allow.
#include "iconlib/iconlib_entry.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/soft_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string frame_dir;
std::vector<std::vector<int>> keys;
size_t waits = 0;
std::vector<int> pending;

std::vector<std::vector<int>> ParseKeys(const std::string& text) {
  std::vector<std::vector<int>> groups(1);
  std::string number;
  for (char c : text + "/") {
    if (c == '/' || c == ',') {
      if (!number.empty()) groups.back().push_back(std::atoi(number.c_str()));
      number.clear();
      if (c == '/') groups.emplace_back();
    } else {
      number += c;
    }
  }
  groups.pop_back();
  if (text.empty()) groups.clear();
  return groups;
}

uint8_t EightBit(uint8_t six_bit) { return static_cast<uint8_t>((six_bit << 2) | (six_bit >> 4)); }

void WriteFrame(const std::string& path) {
  const SoftScreen& screen = *SoftScreenState();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "iconlib_reference: cannot write %s\n", path.c_str());
    std::exit(4);
  }
  std::fprintf(f, "P6\n640 480\n255\n");
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* rgb = screen.registers[screen.pixels[y][x]];
      const uint8_t out[3] = {EightBit(rgb[0]), EightBit(rgb[1]), EightBit(rgb[2])};
      std::fwrite(out, 1, 3, f);
    }
  }
  std::fclose(f);
}

void Wait() {
  WriteFrame(frame_dir + "/frame-" + std::to_string(waits) + ".ppm");
  if (waits >= keys.size()) {
    std::fflush(stdout);
    std::fprintf(stderr, "iconlib_reference: wait %zu has no keys\n", waits);
    std::exit(3);
  }
  pending.insert(pending.end(), keys[waits].begin(), keys[waits].end());
  ++waits;
}

}  // namespace

int DisplayAvailable(void) { return 1; }
int DisplayOpen(const SoftScreen&) { return 1; }
void DisplayClose(void) {}
void DisplayPresent(void) {}
int DisplayShowsOutput(void) { return 0; }

int ConsoleKeyAvailable(void) {
  while (pending.empty()) Wait();
  return 1;
}

int ConsoleReadChar(void) {
  while (pending.empty()) Wait();
  const int c = pending.front();
  pending.erase(pending.begin());
  return c;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: iconlib_reference <frame-dir> <keys> <iconlib arguments...>\n");
    return 2;
  }
  frame_dir = argv[1];
  keys = ParseKeys(argv[2]);
  argv[2] = argv[0];
  return IconlibEntry(argc - 2, argv + 2);
}
