// Program start. The MZ header (see dos.ld) starts the code like a .COM
// file: CS = DS = ES = the program segment prefix, IP = 0100h; SS is the
// data segment behind the code, with a small stack just behind the image.
// The start-up code makes DS and ES the data segment as well and keeps
// the prefix's segment for reading it. g++ -m16 code is 32-bit code with
// operand prefixes, so the upper half of ESP must be clear, and every call
// into it is a 32-bit call (it returns with retl). DOS does not clear .bss.
//
// DOS gave the program a block of at least the image and that stack, and
// at most all it needs. Before anything beyond the image is touched, the
// block's end (PSP:0002h, the first segment past it) is checked against
// the need: a short block ends the program with one line and exit code 1.
// Otherwise the block is set to exactly the need (INT 21h 4Ah), which
// leaves the memory behind it free for DOS to give out, and the stack
// moves to its own place at the segment's end.
#include "platform/dos/runtime.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/dos/environment.h"
#include "platform/dos/heap.h"

extern "C" {
extern unsigned char __heap_start[];
extern unsigned char __heap_end[];
typedef void (*InitFunction)(void);
extern InitFunction __init_array_start[];
extern InitFunction __init_array_end[];
int g_argc;
char** g_argv;
uint16_t g_prefix_segment;
void RuntimePrepare(void);
}

asm(".section .text.start,\"ax\",@progbits\n"
    ".globl _start\n"
    "_start:\n"
    "  cld\n"
    "  movzwl %sp, %esp\n"
    "  movw 2, %bx\n"
    "  movw %ds, %ax\n"
    "  subw %ax, %bx\n"
    "  cmpw $__memory_paragraphs, %bx\n"
    "  jb 1f\n"
    "  movw $__memory_paragraphs, %bx\n"
    "  movb $0x4A, %ah\n"
    "  int $0x21\n"
    "  movw %ds, %dx\n"
    "  movw %ss, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movl $__stack_pointer, %esp\n"
    "  movl $__bss_start, %edi\n"
    "  movl $__bss_end, %ecx\n"
    "  subl %edi, %ecx\n"
    "  xorl %eax, %eax\n"
    "  rep stosb %al, %es:(%edi)\n"
    "  movw %dx, g_prefix_segment\n"
    "  calll RuntimePrepare\n"
    "  pushl g_argv\n"
    "  pushl g_argc\n"
    "  calll main\n"
    "  pushl %eax\n"
    "  calll exit\n"
    // DS is still the prefix, which is CS: the line lies in the code.
    "1:\n"
    "  movw $start_short_of_memory, %dx\n"
    "  movb $0x09, %ah\n"
    "  int $0x21\n"
    "  movw $0x4C01, %ax\n"
    "  int $0x21\n"
    "start_short_of_memory:\n"
    "  .ascii \"Not enough memory for this program.\\r\\n$\"\n"
    ".text\n");

namespace {

enum { kEnvironmentCopy = 2048, kTailSize = 128, kMaxWords = 16 };

char g_environment[kEnvironmentCopy];
char g_tail[kTailSize];
char* g_words[kMaxWords + 2];

// A byte of the program segment prefix, through FS.
uint8_t PrefixByte(uint32_t offset) {
  uint8_t byte;
  asm volatile(
      "movw %w1, %%fs\n\t"
      "movb %%fs:(%2), %0"
      : "=q"(byte)
      : "r"(static_cast<uint32_t>(g_prefix_segment)), "r"(offset)
      : "memory");
  return byte;
}

uint16_t PrefixWord(uint32_t offset) {
  return static_cast<uint16_t>(PrefixByte(offset) | PrefixByte(offset + 1) << 8);
}

// The environment lives in a segment of its own (PSP:2Ch); a copy in the
// program's segment lets getenv hand out ordinary pointers. The last two
// bytes stay NUL, so that a block cut off here still ends.
void CopyEnvironment(void) {
  uint16_t segment = PrefixWord(0x2C);
  if (segment == 0) return;
  asm volatile("movw %w0, %%fs" : : "r"(segment));
  for (uint32_t i = 0; i < kEnvironmentCopy - 2; ++i) {
    uint8_t byte;
    asm volatile("movb %%fs:(%1), %0" : "=q"(byte) : "r"(i));
    g_environment[i] = static_cast<char>(byte);
  }
}

// The command tail at PSP:80h: a length byte, the text, a CR.
void SplitCommandLine(void) {
  uint32_t length = PrefixByte(0x80);
  if (length > kTailSize - 1) length = kTailSize - 1;
  for (uint32_t i = 0; i < length; ++i) g_tail[i] = static_cast<char>(PrefixByte(0x81 + i));
  g_tail[length] = '\0';
  g_words[0] = const_cast<char*>(ProgramPathOf(g_environment, kEnvironmentCopy));
  int count = SplitCommandTail(g_tail, g_words + 1, kMaxWords);
  g_words[count + 1] = nullptr;
  g_argc = count + 1;
  g_argv = g_words;
}

}  // namespace

extern "C" void RuntimePrepare(void) {
  CopyEnvironment();
  HeapInit(__heap_start, static_cast<size_t>(__heap_end - __heap_start));
  SplitCommandLine();
  for (InitFunction* f = __init_array_start; f < __init_array_end; ++f) (*f)();
}

const char* RuntimeEnvironmentValue(const char* name) {
  return FindEnvironmentValue(g_environment, kEnvironmentCopy, name);
}
