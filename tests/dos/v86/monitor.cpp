// A virtual-8086 monitor of our own, booted by Bochs, that runs a real-mode
// payload as an upper-memory manager or a multitasker's DOS box would: the
// processor in protected mode, the payload in virtual-8086 mode at CPL 3
// with IOPL 3 and every port open in the task's I/O map. With IOPL 3 the
// payload's CLI, STI, PUSHF, POPF and IRET run as they are; every gate of
// the interrupt table has DPL 0, so each INT n the payload (or the BIOS
// for it) executes raises a general-protection fault with the vector in
// its error code, which the monitor reflects through the real-mode vector
// table as real mode would. INT 20h ends the run, and so does HLT. A
// general-protection fault of any other kind (an offset beyond a segment's
// 64 KB limit, a privileged instruction) is reported on port E9h and
// reflected to the payload's INT 0Dh, where real mode sends a limit
// violation too; any other exception is reported and ends the run. Hardware interrupts stay masked
// at the interrupt controllers, as the payload needs none.
//
// Memory: the boot sector loads the monitor with the payload behind it to
// 0000:8100h; the monitor copies the payload to kPayloadSegment:0100h. Its
// own tables lie from 1000h on, its ring-0 stack below kMonitorStackTop.
// The run ends through Bochs' shutdown port.
#include <cstdint>

extern "C" {
void MonitorMain(void);
void MonitorTrap(uint32_t* frame);
extern const uint32_t monitor_stubs[33];
extern uint8_t monitor_gdt[];
extern uint8_t monitor_payload[];
}

asm(".section .text.start,\"ax\",@progbits\n"
    ".code16\n"
    ".globl _start\n"
    "_start:\n"
    "  cli\n"
    "  ljmpw $0, $monitor_real\n"
    "monitor_real:\n"
    "  xorw %ax, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movw %ax, %ss\n"
    "  movw $0x7000, %sp\n"
    // Every interrupt request masked at both controllers.
    "  movb $0xFF, %al\n"
    "  outb %al, $0x21\n"
    "  outb %al, $0xA1\n"
    // The fast A20 gate of port 92h; bit 0 would reset the machine.
    "  inb $0x92, %al\n"
    "  orb $2, %al\n"
    "  andb $0xFE, %al\n"
    "  outb %al, $0x92\n"
    "  lgdtl monitor_gdt_register\n"
    "  movl %cr0, %eax\n"
    "  orb $1, %al\n"
    "  movl %eax, %cr0\n"
    "  ljmpl $0x08, $monitor_protected\n"
    ".code32\n"
    "monitor_protected:\n"
    "  movw $0x10, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  movw %ax, %fs\n"
    "  movw %ax, %gs\n"
    "  movw %ax, %ss\n"
    "  movl $0x7000, %esp\n"
    "  cld\n"
    "  movl $__bss_start, %edi\n"
    "  movl $__bss_end, %ecx\n"
    "  subl %edi, %ecx\n"
    "  xorl %eax, %eax\n"
    "  rep stosb\n"
    "  call MonitorMain\n"
    "1:\n"
    "  cli\n"
    "  hlt\n"
    "  jmp 1b\n"
    // The entries of the interrupt table: the vector and, where the
    // processor pushes none, an error code of 0, then the registers, so
    // that MonitorTrap sees one frame for all (see kFrame... below).
    // Vectors from 32 on share one entry, numbered 256.
    ".text\n"
    ".irp n, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n"
    "monitor_stub_\\n:\n"
    ".if (\\n <> 8) && (\\n <> 10) && (\\n <> 11) && (\\n <> 12) && (\\n <> 13) && (\\n <> 14) && (\\n <> 17)\n"
    "  pushl $0\n"
    ".endif\n"
    "  pushl $\\n\n"
    "  jmp monitor_common\n"
    ".endr\n"
    "monitor_stub_other:\n"
    "  pushl $0\n"
    "  pushl $256\n"
    "monitor_common:\n"
    "  pushal\n"
    "  movw $0x10, %ax\n"
    "  movw %ax, %ds\n"
    "  movw %ax, %es\n"
    "  cld\n"
    "  pushl %esp\n"
    "  call MonitorTrap\n"
    "  addl $4, %esp\n"
    "  popal\n"
    "  addl $8, %esp\n"
    "  iretl\n"
    ".section .rodata\n"
    ".balign 4\n"
    "monitor_stubs:\n"
    ".irp n, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n"
    "  .long monitor_stub_\\n\n"
    ".endr\n"
    "  .long monitor_stub_other\n"
    // The descriptor table: null, flat 32-bit code and data of ring 0, and
    // the task, whose descriptor MonitorMain writes. Loaded before the
    // memory of the monitor's tables is cleared, so it lies in the image.
    ".data\n"
    ".balign 8\n"
    "monitor_gdt:\n"
    "  .quad 0\n"
    "  .quad 0x00CF9A000000FFFF\n"
    "  .quad 0x00CF92000000FFFF\n"
    "  .quad 0\n"
    "monitor_gdt_register:\n"
    "  .word 31\n"
    "  .long monitor_gdt\n"
    ".text\n");

namespace {

enum {
  kCodeSelector = 0x08,
  kDataSelector = 0x10,
  kTaskSelector = 0x18,
  kMonitorStackTop = 0x7000,
  kPayloadSegment = 0x1000,
  // What the boot sector loads: 16 sectors from 0000:8100h.
  kLoadEnd = 0x8100 + 16 * 512,
  kTaskBytes = 104,
  kPortMapBytes = 65536 / 8,
  kTaskSegmentBytes = kTaskBytes + kPortMapBytes + 1,
  kVectors = 256,
  kMostFaults = 8,
};

// The frame MonitorTrap gets: PUSHAL's registers, the vector and error
// code, then what the processor pushed; from kFrameEsp on only after a
// trap from virtual-8086 mode.
enum {
  kFrameEax = 7,
  kFrameVector = 8,
  kFrameError = 9,
  kFrameEip = 10,
  kFrameCs = 11,
  kFrameEflags = 12,
  kFrameEsp = 13,
  kFrameSs = 14,
};

const uint32_t kFlagTrap = 1u << 8;
const uint32_t kFlagInterrupt = 1u << 9;
const uint32_t kFlagIoplThree = 3u << 12;
const uint32_t kFlagVirtual8086 = 1u << 17;
const uint32_t kFlagReserved = 1u << 1;

uint8_t g_task[kTaskSegmentBytes] __attribute__((aligned(16)));
uint8_t g_interrupt_table[kVectors * 8] __attribute__((aligned(8)));
uint8_t g_table_register[6];
uint32_t g_reflected[kVectors];
uint32_t g_faults;

void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

void Say(const char* text) {
  for (; *text; ++text) OutByte(0xE9, static_cast<uint8_t>(*text));
}

void SayHex(uint32_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) OutByte(0xE9, static_cast<uint8_t>("0123456789ABCDEF"[(value >> (4 * i)) & 15]));
}

void SayDecimal(uint32_t value) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) OutByte(0xE9, static_cast<uint8_t>(digits[--count]));
}

[[noreturn]] void Stop(void) {
  const char* order = "Shutdown";
  for (; *order; ++order) OutByte(0x8900, static_cast<uint8_t>(*order));
  for (;;) asm volatile("cli; hlt");
}

void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value);
  Put16(at + 2, value >> 16);
}

// Memory of the payload by linear address: the monitor's data segment is
// flat from 0.
uint8_t* Linear(uint32_t address) { return reinterpret_cast<uint8_t*>(address); }

uint32_t Read16(uint32_t address) {
  const volatile uint8_t* at = Linear(address);
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8);
}

void Write16(uint32_t address, uint32_t value) {
  volatile uint8_t* at = Linear(address);
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void SetDescriptor(uint8_t* at, uint32_t base, uint32_t limit, uint8_t access, uint8_t flags) {
  Put16(at, limit);
  Put16(at + 2, base);
  at[4] = static_cast<uint8_t>(base >> 16);
  at[5] = access;
  at[6] = static_cast<uint8_t>(flags | ((limit >> 16) & 0x0F));
  at[7] = static_cast<uint8_t>(base >> 24);
}

// A 32-bit interrupt gate of DPL 0 into the monitor's code.
void SetGate(int vector, uint32_t entry) {
  uint8_t* at = g_interrupt_table + vector * 8;
  Put16(at, entry);
  Put16(at + 2, kCodeSelector);
  at[4] = 0;
  at[5] = 0x8E;
  Put16(at + 6, entry >> 16);
}

void SayWhere(const uint32_t* frame) {
  SayHex(frame[kFrameCs], 4);
  Say(":");
  SayHex(frame[kFrameEip], 4);
}

// What real mode does on an interrupt: FLAGS, CS and the return IP onto
// the payload's stack, IF and TF cleared, on at the vector's handler.
void Reflect(uint32_t* frame, uint32_t vector, uint32_t return_ip) {
  uint32_t ss = frame[kFrameSs] & 0xFFFF;
  uint32_t sp = frame[kFrameEsp] & 0xFFFF;
  uint32_t words[3] = {frame[kFrameEflags], frame[kFrameCs], return_ip};
  for (int i = 0; i < 3; ++i) {
    sp = (sp - 2) & 0xFFFF;
    Write16(ss * 16 + sp, words[i]);
  }
  frame[kFrameEsp] = (frame[kFrameEsp] & 0xFFFF0000u) | sp;
  frame[kFrameEflags] &= ~(kFlagInterrupt | kFlagTrap);
  frame[kFrameEip] = Read16(vector * 4);
  frame[kFrameCs] = Read16(vector * 4 + 2);
}

[[noreturn]] void EndRun(void) {
  Say("monitor: the payload ended with INT 20h; reflected");
  const char* separator = " ";
  for (uint32_t vector = 0; vector < kVectors; ++vector) {
    if (g_reflected[vector] == 0) continue;
    Say(separator);
    Say("INT ");
    SayHex(vector, 2);
    Say("h x");
    SayDecimal(g_reflected[vector]);
    separator = ", ";
  }
  Say(" and ");
  SayDecimal(g_faults);
  Say(" faults as INT 0Dh\n");
  Stop();
}

void GeneralProtection(uint32_t* frame) {
  uint32_t error = frame[kFrameError];
  uint32_t ip = frame[kFrameEip] & 0xFFFF;
  uint32_t code = frame[kFrameCs] & 0xFFFF;
  uint8_t opcode = *Linear(code * 16 + ip);
  if ((error & 3) == 2) {
    // INT n against a gate of DPL 0: the fault comes before the
    // instruction, so the return address skips it (INT3 and INTO are one
    // byte long).
    uint32_t vector = (error >> 3) & 0xFF;
    if (vector == 0x20) EndRun();
    ++g_reflected[vector];
    Reflect(frame, vector, ip + (opcode == 0xCD ? 2 : 1));
    return;
  }
  if (opcode == 0xF4) {
    Say("monitor: HLT in virtual-8086 mode at ");
    SayWhere(frame);
    Say("; stopped\n");
    Stop();
  }
  Say("monitor: #GP in virtual-8086 mode at ");
  SayWhere(frame);
  Say(", error code ");
  SayHex(error, 4);
  Say("h, reflected as INT 0Dh\n");
  if (++g_faults > kMostFaults) {
    Say("monitor: too many faults; stopped\n");
    Stop();
  }
  Reflect(frame, 0x0D, ip);
}

}  // namespace

void MonitorTrap(uint32_t* frame) {
  uint32_t vector = frame[kFrameVector];
  if ((frame[kFrameEflags] & kFlagVirtual8086) == 0) {
    Say("monitor: exception ");
    SayHex(vector, 2);
    Say("h in the monitor at ");
    SayHex(frame[kFrameEip], 8);
    Say("; stopped\n");
    Stop();
  }
  if (vector == 13) {
    GeneralProtection(frame);
    return;
  }
  Say("monitor: exception ");
  SayHex(vector, 2);
  Say("h in virtual-8086 mode at ");
  SayWhere(frame);
  Say(", error code ");
  SayHex(frame[kFrameError], 4);
  Say("h; stopped\n");
  Stop();
}

void MonitorMain(void) {
  // The payload, as the boot sector loaded it behind the monitor.
  uint32_t from = reinterpret_cast<uint32_t>(monitor_payload);
  uint8_t* to = Linear(kPayloadSegment * 16 + 0x100);
  for (uint32_t n = 0; from + n < kLoadEnd; ++n) to[n] = monitor_payload[n];

  for (int vector = 0; vector < kVectors; ++vector)
    SetGate(vector, monitor_stubs[vector < 32 ? vector : 32]);
  Put16(g_table_register, kVectors * 8 - 1);
  Put32(g_table_register + 2, reinterpret_cast<uint32_t>(g_interrupt_table));
  asm volatile("lidtl %0" : : "m"(g_table_register));

  // The task: the ring-0 stack for every trap out of virtual-8086 mode, and
  // an I/O map of zero bits (every port open) with its closing byte.
  Put32(g_task + 4, kMonitorStackTop);
  Put16(g_task + 8, kDataSelector);
  Put16(g_task + 102, kTaskBytes);
  g_task[kTaskSegmentBytes - 1] = 0xFF;
  SetDescriptor(monitor_gdt + kTaskSelector, reinterpret_cast<uint32_t>(g_task),
                kTaskSegmentBytes - 1, 0x89, 0x00);
  asm volatile("ltr %w0" : : "r"(kTaskSelector));

  Say("monitor: protected mode; the payload at ");
  SayHex(kPayloadSegment, 4);
  Say(":0100 in virtual-8086 mode, IOPL 3, every port open, INT n reflected\n");
  uint32_t segment = kPayloadSegment;
  uint32_t flags = kFlagVirtual8086 | kFlagIoplThree | kFlagInterrupt | kFlagReserved;
  asm volatile(
      "pushl %0\n\t"  // GS
      "pushl %0\n\t"  // FS
      "pushl %0\n\t"  // DS
      "pushl %0\n\t"  // ES
      "pushl %0\n\t"  // SS
      "pushl $0xFFFC\n\t"
      "pushl %1\n\t"
      "pushl %0\n\t"  // CS
      "pushl $0x100\n\t"
      "iretl"
      :
      : "r"(segment), "r"(flags)
      : "memory");
}
