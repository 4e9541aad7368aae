// A test aid for what a program leaves on the text screen:
//   TXTPROBE KEY        puts one key (K) into the BIOS keyboard buffer, for
//                       the next program's key wait
//   TXTPROBE BREAK      puts Ctrl+C into it, a break for the next program
//                       even when that drops the keys typed ahead
//   TXTPROBE DUMP FILE  writes the characters of the 80x25 text screen
//                       (page 0 at B800:0000) to FILE, one line per row,
//                       trailing blanks cut
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const int kColumns = 80;
const int kRows = 25;

// INT 16h AH=05h: CH scan code, CL character; AL 0 when it was stored.
int StuffKey(uint32_t keystroke) {
  uint32_t ax = 0x0500;
  uint32_t cx = keystroke;
  asm volatile("int $0x16" : "+a"(ax) : "c"(cx) : "memory", "cc");
  return (ax & 0xFF) == 0 ? 0 : 1;
}

uint8_t ScreenCharacter(int row, int column) {
  uint16_t offset = static_cast<uint16_t>((row * kColumns + column) * 2);
  uint32_t value;
  asm volatile(
      "pushw %%es\n"
      "movw $0xB800, %%ax\n"
      "movw %%ax, %%es\n"
      "movzbl %%es:(%%bx), %%eax\n"
      "popw %%es\n"
      : "=&a"(value)
      : "b"(offset)
      : "memory");
  return static_cast<uint8_t>(value);
}

int DumpScreen(const char* path) {
  FILE* file = fopen(path, "wb");
  if (file == NULL) return 1;
  for (int row = 0; row < kRows; row++) {
    char line[kColumns + 2];
    int length = 0;
    for (int column = 0; column < kColumns; column++) {
      line[column] = static_cast<char>(ScreenCharacter(row, column));
      if (line[column] != ' ' && line[column] != '\0') length = column + 1;
    }
    line[length] = '\r';
    line[length + 1] = '\n';
    fwrite(line, 1, static_cast<size_t>(length + 2), file);
  }
  fclose(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "KEY") == 0) return StuffKey((0x25 << 8) | 'K');
  if (argc == 2 && strcmp(argv[1], "BREAK") == 0) return StuffKey((0x2E << 8) | 3);
  if (argc == 3 && strcmp(argv[1], "DUMP") == 0) return DumpScreen(argv[2]);
  return 2;
}
