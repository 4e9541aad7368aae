/* The probe as the boot sector loads it: a flat binary whose first byte
   lies at offset 0100h of its code segment, with its data in a segment of
   their own from the next paragraph on, laid out as in a DOS program of
   the runtime (platform/dos/dos.ld). */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  .text 0x100 : AT(0x100)
  {
    KEEP(*(.text.start))
    *(.text .text.*)
    __code_end = .;
  }
  __data_paragraph = (__code_end + 15) / 16;
  .rodata 0 : AT(__data_paragraph * 16) { *(.rodata .rodata.*) }
  .data : AT(__data_paragraph * 16 + ADDR(.data)) { *(.data .data.*) }
  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) }
}

ASSERT(__data_paragraph * 16 + __bss_start - 0x100 <= 16 * 512,
       "the probe is larger than the boot sector reads")
