// A check of the DOS runtime as the tools use it: formatted output, files
// in the three modes, seeking, the heap, the environment and the command
// line, the append and its cut back, the refusal of a device as a file.
// Every line it prints is compared with the expected text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/locked_append.h"
#include "platform/regular_file.h"
#include "platform/rename_noreplace.h"

// An object with static lifetime: its constructor runs from .init_array
// before main, its destructor from exit, before the streams are closed.
struct StartUpWitness {
  int constructed;
  StartUpWitness() : constructed(1) {}
  ~StartUpWitness() { printf("static destructor\n"); }
};
StartUpWitness g_witness;

int main(int argc, char** argv) {
  printf("static constructor %d\n", g_witness.constructed);
  printf("hello %s %d %ld %u %lu %c %%\n", "DOS", -32768, -2147483647L - 1,
         65535u, 4294967295ul, 'x');
  char line[64];
  int length = sprintf(line, "[%d|%s]", 42, "ok");
  printf("sprintf %s %d\n", line, length);
  // The string scans: an empty text, one past 255 bytes, a byte found at
  // the last place it may be, one not found, and no bytes at all.
  static char scanned[301];
  memset(scanned, 'a', 300);
  const char* found = static_cast<const char*>(memchr(scanned, 'a' + 1, 300));
  scanned[299] = 'b';
  const char* last = static_cast<const char*>(memchr(scanned, 'b', 300));
  printf("strings %u %u %d %d %d\n", static_cast<unsigned>(strlen("")),
         static_cast<unsigned>(strlen(scanned)), found == nullptr,
         static_cast<int>(last - scanned), memchr(scanned, 'b', 0) == nullptr);

  printf("program %s\n", argv[0]);
  printf("args %d", argc - 1);
  for (int i = 1; i < argc; ++i) printf(" %s", argv[i]);
  printf("\n");
  const char* marker = getenv("HELLOVAR");
  printf("getenv %s %s\n", marker ? marker : "unset",
         getenv("NOSUCHVAR") ? "set" : "unset");

  FILE* out = fopen("T.BIN", "wb");
  static unsigned char pattern[1500];
  for (int i = 0; i < 1500; ++i) pattern[i] = static_cast<unsigned char>(i * 7);
  printf("write %u\n", static_cast<unsigned>(fwrite(pattern, 100, 15, out)));
  fclose(out);
  FILE* more = fopen("T.BIN", "ab");
  fwrite("\n\n", 1, 2, more);
  printf("tell after append %ld\n", ftell(more));
  fclose(more);

  FILE* in = fopen("T.BIN", "rb");
  fseek(in, 0, SEEK_END);
  long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  static unsigned char back[1502];
  size_t items = fread(back, 300, 6, in);
  int same = memcmp(back, pattern, 1500) == 0 && back[1500] == '\n';
  printf("read size %ld items %u same %d tell %ld\n", size,
         static_cast<unsigned>(items), same, ftell(in));
  fseek(in, 1000, SEEK_SET);
  unsigned char one = 0;
  fread(&one, 1, 1, in);
  printf("byte at 1000 %d\n", one == pattern[1000]);
  fclose(in);

  printf("missing %s\n", fopen("NOFILE.XX", "rb") ? "opened" : "null");
  printf("rename %d", RenameNoReplace("T.BIN", "U.BIN"));
  FILE* other = fopen("V.BIN", "wb");
  fclose(other);
  printf(" onto existing %d\n", RenameNoReplace("U.BIN", "V.BIN"));
  long before = -1;
  int grown = AppendOpen("U.BIN", &before);
  int wrote = AppendWrite(grown, "abc", 3);
  printf("append %ld %d", before, wrote);
  printf(" cut back %d", AppendCutBack(grown, 10));
  printf(" close %d", AppendClose(grown));
  in = fopen("U.BIN", "rb");
  fseek(in, 0, SEEK_END);
  printf(" size %ld\n", ftell(in));
  fclose(in);
  FILE* device = OpenRegularFile("NUL");
  FILE* program = OpenRegularFile("HELLO.EXE");
  printf("regular NUL %s HELLO.EXE %s\n", device ? "opened" : "null",
         program ? "opened" : "null");
  if (program != nullptr) fclose(program);
  int first_remove = remove("U.BIN");
  printf("remove %d %d\n", first_remove, remove("U.BIN"));
  remove("V.BIN");

  void* a = malloc(4000);
  void* b = malloc(4000);
  free(a);
  void* c = malloc(3000);
  printf("heap %d %d %d\n", a != nullptr && b != nullptr, c == a,
         malloc(60000) == nullptr);
  free(b);
  free(c);
  fputs("fputs", stdout);
  putchar('!');
  putchar('\n');
  return 3;
}
