// The real-mode payload that tests/dos/v86/monitor.cpp runs in
// virtual-8086 mode on Bochs, laid out as the flat-mode probe (code and
// data in segments of their own, as in a DOS program of the runtime). It
// reports on port E9h:
//   - what the runtime's flat-mode entry finds there and that it leaves the
//     segment registers as they were;
//   - BIOS calls through the monitor's reflection (INT 12h, INT 10h, whose
//     text it reads back from the screen through a far block);
//   - the DOS build's far-block copies into and out of a block beyond its
//     own segment, seen again through another segment at the same linear
//     place, with the bytes beside each copy untouched;
//   - that each access by a 32-bit offset beyond FFFFh from DS (and ES for
//     a string instruction), as flat mode would make them, faults at that
//     very instruction and writes nothing.
// It ends with INT 20h, which the monitor takes as the end of the run.
#include <cstdint>
#include <cstring>

#include "platform/dos/flat_mode.h"
#include "platform/far_memory.h"

extern "C" {
void PayloadMain(void);
void PayloadStrayFault(void);
uint32_t payload_try(uint32_t access, uint32_t offset);
void payload_fault_entry(void);
extern const char payload_ds_read[];
extern const char payload_ds_write[];
extern const char payload_es_string[];
uint32_t payload_try_sp;
uint16_t payload_fault_ip;
}

asm(".section .text.start,\"ax\",@progbits\n"
    ".globl _start\n"
    "_start:\n"
    "  cld\n"
    "  cli\n"
    "  movw %cs, %ax\n"
    "  addw $__data_paragraph, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movw %ax, %ss\n"
    "  movl $0xFFFC, %esp\n"
    "  sti\n"
    "  movl $__bss_start, %edi\n"
    "  movl $__bss_end, %ecx\n"
    "  subl %edi, %ecx\n"
    "  xorl %eax, %eax\n"
    "  rep stosb %al, %es:(%edi)\n"
    "  calll PayloadMain\n"
    "  int $0x20\n"
    // payload_try(access, offset): 0 when the access ran, 1 when it
    // faulted; the fault handler returns here through the saved stack.
    ".text\n"
    ".globl payload_try\n"
    "payload_try:\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl %ebp\n"
    "  movl %esp, payload_try_sp\n"
    "  movl 20(%esp), %eax\n"
    "  movl 24(%esp), %ebx\n"
    "  cmpl $1, %eax\n"
    "  je 1f\n"
    "  cmpl $2, %eax\n"
    "  je 2f\n"
    ".globl payload_ds_read\n"
    "payload_ds_read:\n"
    "  movb (%ebx), %al\n"
    "  jmp 3f\n"
    "1:\n"
    ".globl payload_ds_write\n"
    "payload_ds_write:\n"
    "  movb $0x5A, (%ebx)\n"
    "  jmp 3f\n"
    "2:\n"
    "  movl %ebx, %edi\n"
    "  movl $16, %ecx\n"
    "  movb $0x5A, %al\n"
    ".globl payload_es_string\n"
    "payload_es_string:\n"
    "  rep stosb %al, %es:(%edi)\n"
    "3:\n"
    "  xorl %eax, %eax\n"
    "  jmp 4f\n"
    // INT 0Dh, where the monitor reflects a fault: IP, CS and FLAGS lie on
    // the payload's stack.
    ".globl payload_fault_entry\n"
    "payload_fault_entry:\n"
    "  movw %sp, %bx\n"
    "  movw %ss:(%bx), %cx\n"
    "  movw %cs, %ax\n"
    "  addw $__data_paragraph, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movw %ax, %ss\n"
    "  cld\n"
    "  movw %cx, payload_fault_ip\n"
    "  movl payload_try_sp, %esp\n"
    "  testl %esp, %esp\n"
    "  jnz 5f\n"
    "  movl $0xFFF0, %esp\n"
    "  calll PayloadStrayFault\n"
    "5:\n"
    "  movl $1, %eax\n"
    "4:\n"
    "  movl $0, payload_try_sp\n"
    "  popl %ebp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  retl\n");

namespace {

// The far block at 192 KB, beyond the payload's data segment (which starts
// a little above 64 KB); the screen of the colour text mode.
const uint16_t kBlockSegment = 0x3000;
const uint16_t kScreenSegment = 0xB800;
const uint16_t kScreenRow = 12;
const uint32_t kMostCopy = 4096;

uint8_t g_out[kMostCopy + 2];
uint8_t g_back[kMostCopy + 2];

void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

void Say(const char* text) {
  for (; *text; ++text) OutByte(0xE9, static_cast<uint8_t>(*text));
}

void SayHex(uint32_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) OutByte(0xE9, static_cast<uint8_t>("0123456789ABCDEF"[(value >> (4 * i)) & 15]));
}

[[noreturn]] void End(void) {
  for (;;) asm volatile("int $0x20");
}

void SetVector(int vector, void (*handler)(void)) {
  uint32_t at = static_cast<uint32_t>(vector) * 4;
  uint16_t offset = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
  asm volatile(
      "pushw %%fs\n\t"
      "movw %w2, %%fs\n\t"
      "movw %w1, %%fs:(%0)\n\t"
      "movw %%cs, %%fs:2(%0)\n\t"
      "popw %%fs"
      :
      : "r"(at), "r"(offset), "r"(0)
      : "memory");
}

uint8_t Pattern(uint32_t n, uint32_t seed) {
  return static_cast<uint8_t>((n * 7 + seed * 13) ^ (n >> 8));
}

void SegmentRegisters(uint16_t* values) {
  asm volatile(
      "movw %%ds, 0(%0)\n\t"
      "movw %%es, 2(%0)\n\t"
      "movw %%fs, 4(%0)\n\t"
      "movw %%gs, 6(%0)\n\t"
      "movw %%ss, 8(%0)"
      :
      : "r"(values)
      : "memory");
}

void CheckFlatEntry(void) {
  uint16_t before[5];
  uint16_t after[5];
  SegmentRegisters(before);
  int entered = EnterFlatMode();
  SegmentRegisters(after);
  Say(InVirtual8086Mode() ? "virtual-8086 mode\n" : "real mode\n");
  Say(entered ? "flat mode entered" : "flat mode refused");
  Say(memcmp(before, after, sizeof before) == 0 ? ", DS ES FS GS SS as they were\n"
                                                 : ", segment registers changed\n");
}

uint32_t BiosMemoryKb(void) {
  uint32_t kb = 0;
  asm volatile("int $0x12" : "=a"(kb) : : "memory", "cc");
  return kb & 0xFFFF;
}

// The BIOS keeps the 16-bit registers it does not return; the 32-bit ones
// are kept here all the same.
void BiosVideo(uint32_t ax, uint32_t bx, uint32_t dx) {
  asm volatile("pushal\n\tint $0x10\n\tpopal" : : "a"(ax), "b"(bx), "d"(dx) : "memory", "cc");
}

// INT 10h writes a line at a known place; the screen, read back through a
// far block, must hold it.
void CheckBiosCalls(void) {
  Say("INT 12h: ");
  SayHex(BiosMemoryKb(), 3);
  Say("h KB\n");
  static const char kText[] = "written through INT 10h";
  const uint32_t length = sizeof kText - 1;
  BiosVideo(0x0200, 0, static_cast<uint32_t>(kScreenRow) << 8);
  for (uint32_t n = 0; n < length; ++n) BiosVideo(0x0E00 | static_cast<uint8_t>(kText[n]), 0x0007, 0);
  FarBlock screen = {kScreenSegment, 80 * 25 * 2};
  uint8_t cells[2 * sizeof kText];
  CopyFromFar(cells, &screen, kScreenRow * 160, 2 * length);
  char seen[sizeof kText];
  for (uint32_t n = 0; n < length; ++n) seen[n] = static_cast<char>(cells[2 * n]);
  seen[length] = '\0';
  Say("screen row 12: \"");
  Say(seen);
  Say("\"\n");
}

struct CopyCase {
  uint32_t offset;
  uint32_t count;
};

// Copies in and out of the block: the dword moves and the byte tails, up
// to the block's last byte at FFFFh. The copy must come back, lie at the
// linear place (read through another segment that starts 8000h below it),
// and leave the byte before and after it as they were.
void CheckFarCopies(void) {
  static const CopyCase kCases[] = {
      {0x0000, 4096}, {0x0001, 7}, {0x8003, 4093}, {0xF000, 4096}, {0xFFFD, 3}};
  const FarBlock block = {kBlockSegment, kFarBlockMostBytes};
  const uint8_t kEdge = 0xC3;
  for (uint32_t c = 0; c < sizeof kCases / sizeof kCases[0]; ++c) {
    const CopyCase& copy = kCases[c];
    uint32_t end = copy.offset + copy.count;
    if (copy.offset > 0) CopyToFar(&block, copy.offset - 1, &kEdge, 1);
    if (end < kFarBlockMostBytes) CopyToFar(&block, end, &kEdge, 1);
    for (uint32_t n = 0; n < copy.count; ++n) g_out[n] = Pattern(n, c + 1);
    CopyToFar(&block, copy.offset, g_out, copy.count);
    memset(g_back, 0, sizeof g_back);
    CopyFromFar(g_back, &block, copy.offset, copy.count);
    int back = memcmp(g_out, g_back, copy.count) == 0;
    uint32_t linear = kBlockSegment * 16u + copy.offset;
    const FarBlock alias = {static_cast<uint16_t>((linear >> 4) - 0x800), kFarBlockMostBytes};
    memset(g_back, 0, sizeof g_back);
    CopyFromFar(g_back, &alias, 0x8000 + (linear & 15), copy.count);
    int placed = memcmp(g_out, g_back, copy.count) == 0;
    uint8_t before = kEdge;
    uint8_t after = kEdge;
    if (copy.offset > 0) CopyFromFar(&before, &block, copy.offset - 1, 1);
    if (end < kFarBlockMostBytes) CopyFromFar(&after, &block, end, 1);
    Say("far copy ");
    SayHex(kBlockSegment, 4);
    Say(":");
    SayHex(copy.offset, 4);
    Say(", ");
    SayHex(copy.count, 4);
    Say("h bytes:");
    Say(back ? " back ok" : " back differs");
    Say(placed ? ", at its linear place" : ", not at its linear place");
    Say(before == kEdge && after == kEdge ? ", edges kept\n" : ", edges changed\n");
  }
}

struct AccessCase {
  uint32_t access;
  const char* name;  // with the segment register it goes through
  const char* instruction;
};

// Each access by a 32-bit offset from the payload's segment to the block:
// as flat mode would make it, beyond the 64 KB limit here, so each must
// fault at the instruction and leave the block as it was.
void CheckLimits(void) {
  static const AccessCase kCases[] = {
      {0, "DS read at DS:", payload_ds_read},
      {1, "DS write at DS:", payload_ds_write},
      {2, "string store at ES:", payload_es_string}};
  const FarBlock block = {kBlockSegment, kFarBlockMostBytes};
  enum { kMarkBytes = 16 };
  uint8_t mark[kMarkBytes];
  for (uint32_t n = 0; n < kMarkBytes; ++n) mark[n] = Pattern(n, 9);
  CopyToFar(&block, 0, mark, kMarkBytes);
  uint32_t offset = kBlockSegment * 16u - DataSegmentBase();
  for (uint32_t c = 0; c < sizeof kCases / sizeof kCases[0]; ++c) {
    const AccessCase& access = kCases[c];
    Say(access.name);
    SayHex(offset, 8);
    Say("h (");
    SayHex(kBlockSegment, 4);
    Say(":0000)\n");
    uint32_t faulted = payload_try(access.access, offset);
    uint16_t expected = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(access.instruction));
    if (!faulted)
      Say("  no fault: the limit is not enforced\n");
    else if (payload_fault_ip == expected)
      Say("  faulted at that instruction\n");
    else
      Say("  faulted elsewhere\n");
  }
  uint8_t seen[kMarkBytes];
  CopyFromFar(seen, &block, 0, kMarkBytes);
  Say(memcmp(seen, mark, kMarkBytes) == 0 ? "the block kept its bytes\n" : "the block was written\n");
}

}  // namespace

void PayloadStrayFault(void) {
  Say("fault outside the probed accesses\n");
  End();
}

void PayloadMain(void) {
  SetVector(0x0C, payload_fault_entry);
  SetVector(0x0D, payload_fault_entry);
  CheckFlatEntry();
  CheckBiosCalls();
  CheckFarCopies();
  CheckLimits();
  Say("done\n");
  End();
}
