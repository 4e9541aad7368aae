// The frames pixtak shows, computed on the software kit alone: the same
// program entry and import as the pixtak binary, with a display that shows
// nothing and a console that answers from a script and, whenever the
// program waits for a key with none left over, first writes the frame as it
// stands to a PPM file (eight-bit colours from the six-bit registers).
//
//   pixtak_reference <frame-dir> <answers> <pixtak arguments...>
//
// <answers> lists what the user types at each wait, the waits separated by
// '/', the characters of one wait as decimal codes separated by ',': the
// F1 key and then 'y' at the next wait is "0,59/121"; 3 is Ctrl+C, a break. Frames are written as
// <frame-dir>/frame-0.ppm, frame-1.ppm, ... The exit code is pixtak's, or 3
// when pixtak waits once more than the answers allow.
#include "pixtak/pixtak_entry.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/soft_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string frame_dir;
std::vector<std::vector<int>> answers;
size_t waits = 0;
std::vector<int> pending;  // characters typed but not yet read
bool break_read = false;

std::vector<std::vector<int>> ParseAnswers(const std::string& text) {
  std::vector<std::vector<int>> groups(1);
  std::string number;
  auto flush_number = [&]() {
    if (!number.empty()) groups.back().push_back(std::atoi(number.c_str()));
    number.clear();
  };
  for (char c : text) {
    if (c == '/') {
      flush_number();
      groups.emplace_back();
    } else if (c == ',') {
      flush_number();
    } else {
      number += c;
    }
  }
  flush_number();
  if (text.empty()) groups.clear();
  return groups;
}

// A VGA DAC level of six bits as the eight-bit level a screenshot shows.
uint8_t EightBit(uint8_t six_bit) {
  return static_cast<uint8_t>((six_bit << 2) | (six_bit >> 4));
}

void WriteFrame(const std::string& path) {
  const SoftScreen& screen = *SoftScreenState();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "pixtak_reference: cannot write %s\n", path.c_str());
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

// The program waits for a key and none is left over: this is where the
// window shows the frame and the user answers.
void Wait() {
  WriteFrame(frame_dir + "/frame-" + std::to_string(waits) + ".ppm");
  if (waits >= answers.size()) {
    std::fflush(stdout);
    std::fprintf(stderr, "pixtak_reference: wait %zu has no answer\n", waits);
    std::exit(3);
  }
  pending.insert(pending.end(), answers[waits].begin(), answers[waits].end());
  ++waits;
}

}  // namespace

int DisplayAvailable(void) { return 1; }
int DisplayOpen(const SoftScreen&) { return 1; }
void DisplayClose(void) {}
void DisplayPresent(void) {}
// The frames are those of DOS with standard output redirected.
int DisplayShowsOutput(void) { return 0; }

int ConsoleKeyAvailable(void) {
  while (pending.empty()) Wait();
  return 1;
}

int ConsoleReadChar(void) {
  while (pending.empty()) Wait();
  const int c = pending.front();
  pending.erase(pending.begin());
  if (c == kConsoleBreakCharacter) break_read = true;
  return c;
}

// The answers of a wait are typed while its screen is shown: what is left
// of them belongs to the next wait, as the second character of a function
// key does.
void ConsoleDiscardKeys(void) {}
void ConsoleCatchBreaks(void) {}
int ConsoleBreakRequested(void) { return break_read; }

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pixtak_reference <frame-dir> <answers> <pixtak arguments...>\n");
    return 2;
  }
  frame_dir = argv[1];
  answers = ParseAnswers(argv[2]);
  // pixtak sees its own name and the arguments after the answers.
  argv[2] = argv[0];
  return PixtakEntry(argc - 2, argv + 2);
}
