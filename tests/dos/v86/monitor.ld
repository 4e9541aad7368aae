/* The monitor as the boot sector loads it, at 0000:8100h: its code and
   its constant tables (the descriptor table among them, which it loads
   before any memory is cleared) in the image, padded to a paragraph, so
   that the payload behind it on the disk starts at monitor_payload. Its
   other tables (the task with its I/O map, the interrupt table) lie from
   1000h on, below its ring-0 stack at 7000h. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  .text 0x8100 :
  {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data :
  {
    *(.data .data.*)
    . = ALIGN(16);
  }
  monitor_payload = .;
  .bss 0x1000 (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) }
}

ASSERT(__bss_end <= 0x6000, "the monitor's tables reach its stack")
