/* The probe as the boot sector loads it: a flat binary whose first byte
   lies at offset 0100h of its segment, like a DOS program's. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  .text 0x100 : AT(0x100)
  {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) }
}

ASSERT(__bss_start - 0x100 <= 16 * 512, "the probe is larger than the boot sector reads")
