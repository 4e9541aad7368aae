// The trip into protected mode and back. The table holds, after the null
// descriptor, a 16-bit code segment with the base of CS and a 4 GB data
// segment with the base of DS (which SS and ES equal): so code and stack
// address the same bytes in protected mode as in real mode, and pushes and
// pops there need no care. The data descriptor's B bit is clear, so SS keeps a 16-bit
// stack pointer after the return.
//
// A non-maskable interrupt in protected mode would find no valid gate and
// reset the machine. It is left enabled: masking it goes through the CMOS
// index port, whose state is not readable on every chipset, and the window
// is a dozen instructions, once per run; an NMI signals a hardware fault.
#include "platform/dos/flat_mode.h"

namespace {

enum { kCodeSelector = 0x08, kDataSelector = 0x10, kTableBytes = 24 };

uint8_t g_table[kTableBytes] __attribute__((aligned(8)));

// The operand of lgdt: limit, then the 32-bit linear base.
uint8_t g_table_register[6];

int g_flat;

void SetDescriptor(uint8_t* at, uint32_t base, uint32_t limit, uint8_t access,
                   uint8_t flags) {
  at[0] = static_cast<uint8_t>(limit);
  at[1] = static_cast<uint8_t>(limit >> 8);
  at[2] = static_cast<uint8_t>(base);
  at[3] = static_cast<uint8_t>(base >> 8);
  at[4] = static_cast<uint8_t>(base >> 16);
  at[5] = access;
  at[6] = static_cast<uint8_t>(flags | ((limit >> 16) & 0x0F));
  at[7] = static_cast<uint8_t>(base >> 24);
}

}  // namespace

int InVirtual8086Mode(void) {
  uint32_t status;
  asm volatile("smsw %w0" : "=r"(status));
  return static_cast<int>(status & 1);
}

uint32_t DataSegmentBase(void) {
  uint32_t segment;
  asm volatile("movw %%ds, %w0" : "=r"(segment));
  return (segment & 0xFFFF) << 4;
}

int EnterFlatMode(void) {
  if (g_flat) return 1;
  if (InVirtual8086Mode()) return 0;
  uint32_t base = DataSegmentBase();
  uint32_t code_segment;
  asm volatile("movw %%cs, %w0" : "=r"(code_segment));
  // Present, ring 0: 9Ah readable code, 92h writable data; flags 80h is
  // the granularity bit, limit FFFFFh pages = 4 GB.
  SetDescriptor(g_table + kCodeSelector, (code_segment & 0xFFFF) << 4, 0xFFFF, 0x9A, 0x00);
  SetDescriptor(g_table + kDataSelector, base, 0xFFFFF, 0x92, 0x80);
  uint32_t table = base + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_table));
  g_table_register[0] = kTableBytes - 1;
  g_table_register[1] = 0;
  for (int i = 0; i < 4; ++i)
    g_table_register[2 + i] = static_cast<uint8_t>(table >> (8 * i));
  asm volatile(
      "pushfl\n\t"
      "cli\n\t"
      "movw %%cs, %%cx\n\t"
      "movw %%ds, %%dx\n\t"
      "lgdtl %0\n\t"
      "movl %%cr0, %%eax\n\t"
      "orb $1, %%al\n\t"
      "movl %%eax, %%cr0\n\t"
      "ljmpw %1, $1f\n"
      "1:\n\t"
      "movw %2, %%bx\n\t"
      "movw %%bx, %%ds\n\t"
      "movw %%bx, %%es\n\t"
      "movw %%bx, %%fs\n\t"
      "movw %%bx, %%gs\n\t"
      "movw %%bx, %%ss\n\t"
      "andb $0xFE, %%al\n\t"
      "movl %%eax, %%cr0\n\t"
      "pushw %%cx\n\t"
      "pushw $2f\n\t"
      "lretw\n"
      "2:\n\t"
      "movw %%dx, %%ds\n\t"
      "movw %%dx, %%es\n\t"
      "movw %%dx, %%fs\n\t"
      "movw %%dx, %%gs\n\t"
      "movw %%dx, %%ss\n\t"
      "popfl"
      :
      : "m"(g_table_register), "i"(kCodeSelector), "i"(kDataSelector)
      : "eax", "ebx", "ecx", "edx", "memory", "cc");
  g_flat = 1;
  return 1;
}
