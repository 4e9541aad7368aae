// A probe of the flat-mode entry, booted by Bochs, which enforces segment
// limits in real mode as a real processor does. Its code and data lie in
// segments of their own, as in a DOS program of the runtime. It enters
// flat mode with
// the runtime's own code (unless built with FLAT_PROBE_ENTER=0), then
// writes and reads back memory beyond the 64 KB segment, above and below
// 1 MB, through each data segment register, and reports every step on
// port E9h, which Bochs copies to its output. An access beyond a limit
// raises a general-protection or stack fault; the probe's handler reports
// it and stops. Bochs is ended through its shutdown port.
#include <cstdint>
#include <cstring>

#include "platform/dos/flat_mode.h"

#ifndef FLAT_PROBE_ENTER
#define FLAT_PROBE_ENTER 1
#endif

extern "C" {
void ProbeMain(void);
void ProbeFault(void);
void probe_fault_entry(void);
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
    "  calll ProbeMain\n"
    // The handler of the faults: the segment registers may hold anything.
    ".globl probe_fault_entry\n"
    "probe_fault_entry:\n"
    "  movw %cs, %ax\n"
    "  addw $__data_paragraph, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movw %ax, %ss\n"
    "  movl $0xFFF0, %esp\n"
    "  calll ProbeFault\n"
    ".text\n");

namespace {

// Linear addresses of the probed places: 128 KB, beyond the data segment
// that starts a little above 32 KB, and 1 MB above it, which is the same
// place when the A20 line is off.
const uint32_t kBelowOneMegabyte = 0x20000;
const uint32_t kAboveOneMegabyte = 0x120000;
const uint32_t kProbeBytes = 4096;

void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
  return value;
}

void Say(const char* text) {
  for (; *text; ++text) OutByte(0xE9, static_cast<uint8_t>(*text));
}

void SayHex(uint32_t value) {
  char digits[9];
  for (int i = 7; i >= 0; --i) {
    digits[i] = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  }
  digits[8] = '\0';
  const char* at = digits;
  while (*at == '0' && at[1] != '\0') ++at;
  Say(at);
  Say("h");
}

[[noreturn]] void Stop(void) {
  const char* order = "Shutdown";
  for (; *order; ++order) OutByte(0x8900, static_cast<uint8_t>(*order));
  for (;;) asm volatile("cli; hlt");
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

// The fast A20 gate of port 92h; bit 0 would reset the machine.
void EnableA20(void) { OutByte(0x92, static_cast<uint8_t>((InByte(0x92) | 2) & 0xFE)); }

uint8_t Pattern(uint32_t n, uint32_t seed) {
  return static_cast<uint8_t>((n * 7 + seed) ^ (n >> 8));
}

// Ordinary pointers: DS for the loop, ES for memset's string instruction.
int ProbeThroughDsEs(uint8_t* at, uint32_t seed) {
  memset(at, 0xA5, kProbeBytes);
  if (at[0] != 0xA5 || at[kProbeBytes - 1] != 0xA5) return 0;
  for (uint32_t n = 0; n < kProbeBytes; ++n) at[n] = Pattern(n, seed);
  for (uint32_t n = 0; n < kProbeBytes; ++n)
    if (at[n] != Pattern(n, seed)) return 0;
  return 1;
}

// FS, GS and SS, loaded with the program's segment, by an override.
int ProbeOtherRegisters(uint32_t offset) {
  uint32_t fs_value;
  uint32_t gs_value;
  uint32_t ss_value;
  asm volatile(
      "pushw %%fs\n\t"
      "pushw %%gs\n\t"
      "movw %%ds, %%ax\n\t"
      "movw %%ax, %%fs\n\t"
      "movw %%ax, %%gs\n\t"
      "movl $0x0F5F5F5F, %%fs:(%3)\n\t"
      "movl %%fs:(%3), %0\n\t"
      "movl $0x06565656, %%gs:4(%3)\n\t"
      "movl %%gs:4(%3), %1\n\t"
      "movl $0x05355355, %%ss:8(%3)\n\t"
      "movl %%ss:8(%3), %2\n\t"
      "popw %%gs\n\t"
      "popw %%fs"
      : "=&r"(fs_value), "=&r"(gs_value), "=&r"(ss_value)
      : "r"(offset)
      : "eax", "memory");
  return fs_value == 0x0F5F5F5F && gs_value == 0x06565656 && ss_value == 0x05355355;
}

void Probe(const char* name, uint32_t linear, uint32_t seed) {
  uint32_t offset = linear - DataSegmentBase();
  Say(name);
  Say(" at ");
  SayHex(linear);
  Say(offset > 0xFFFF ? ", beyond the segment: " : ", inside the segment: ");
  uint8_t* at = reinterpret_cast<uint8_t*>(offset);
  int ds_es = ProbeThroughDsEs(at, seed);
  int others = ProbeOtherRegisters(offset + kProbeBytes);
  Say(ds_es ? "DS ES ok" : "DS ES differ");
  Say(others ? ", FS GS SS ok\n" : ", FS GS SS differ\n");
}

// Each place must still hold its own pattern: the one above 1 MB was not
// written over the one below.
void CheckApart(void) {
  uint32_t base = DataSegmentBase();
  const uint8_t* below = reinterpret_cast<const uint8_t*>(kBelowOneMegabyte - base);
  const uint8_t* above = reinterpret_cast<const uint8_t*>(kAboveOneMegabyte - base);
  int apart = 1;
  for (uint32_t n = 0; n < kProbeBytes; ++n)
    if (below[n] != Pattern(n, 1) || above[n] != Pattern(n, 2)) apart = 0;
  Say(apart ? "both places keep their bytes\n" : "the places overlap\n");
}

// A BIOS call after the return to real mode: the conventional memory size.
uint32_t BiosMemoryKb(void) {
  uint32_t kb = 0;
  asm volatile("int $0x12" : "=a"(kb) : : "memory", "cc");
  return kb & 0xFFFF;
}

}  // namespace

void ProbeFault(void) {
  Say("fault: an offset beyond the segment limit\n");
  Stop();
}

void ProbeMain(void) {
  SetVector(0x0C, probe_fault_entry);
  SetVector(0x0D, probe_fault_entry);
  Say(InVirtual8086Mode() ? "virtual-8086 mode\n" : "real mode\n");
  if (FLAT_PROBE_ENTER) Say(EnterFlatMode() ? "flat mode entered\n" : "flat mode refused\n");
  EnableA20();
  Probe("below 1 MB", kBelowOneMegabyte, 1);
  Probe("above 1 MB", kAboveOneMegabyte, 2);
  CheckApart();
  Say("BIOS reports ");
  SayHex(BiosMemoryKb());
  Say(" KB\n");
  Say("done\n");
  Stop();
}
