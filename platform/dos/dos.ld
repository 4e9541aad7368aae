/* Real-mode DOS executable in one 64 KB segment. The MZ header carries no
   relocations and sets CS = SS = FFF0h relative to the load segment, which
   is the program segment prefix itself: the image runs like a .COM file,
   from offset 0100h, with the stack at the top of the segment. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)
EXTERN(_start)

__stack_size = 0x2000;
/* A program whose heap needs are known to be smaller sets its own floor
   with --defsym (PIXTAK: platform/dos/CMakeLists.txt). */
PROVIDE(__heap_minimum = 0x2000);

SECTIONS
{
  .mzheader 0xE0 : AT(0xE0)
  {
    SHORT(0x5A4D)                       /* "MZ" */
    SHORT(__file_size % 512)            /* bytes in the last page */
    SHORT((__file_size + 511) / 512)    /* pages of 512 bytes */
    SHORT(0)                            /* relocations */
    SHORT(2)                            /* header paragraphs */
    SHORT(__minimum_paragraphs)         /* memory beyond the image */
    SHORT(0xFFFF)                       /* most memory wanted */
    SHORT(0xFFF0)                       /* SS */
    SHORT(0xFFFE)                       /* SP */
    SHORT(0)                            /* checksum */
    SHORT(0x0100)                       /* IP */
    SHORT(0xFFF0)                       /* CS */
    SHORT(0x001C)                       /* relocation table offset */
    SHORT(0)                            /* overlay */
    . = 0x20;
  }

  .text 0x100 : AT(0x100)
  {
    KEEP(*(.text.start))
    *(.text .text.*)
  }

  .rodata : { *(.rodata .rodata.*) }

  .init_array :
  {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }

  .data :
  {
    *(.data .data.*)
    __image_end = .;
  }

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }

  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

__file_size = __image_end - 0xE0;
__minimum_paragraphs = (0x10000 - __image_end + 15) / 16;
__heap_end = 0x10000 - __stack_size;

ASSERT(__bss_end + __heap_minimum <= __heap_end,
       "the image, its data and the heap do not fit below the stack")
