/* Real-mode DOS executable in one segment of at most 64 KB. The MZ header
   carries no relocations and sets CS = SS = FFF0h relative to the load
   segment, which is the program segment prefix itself: the image runs like
   a .COM file, from offset 0100h.

   The segment holds the image, its .bss, the heap and the stack, in this
   order, and ends at __memory_end. The header asks DOS for all of it at
   most, and at least for the image and a small start-up stack behind it:
   so DOS starts the program whenever the image fits, and the start-up code
   (start.cpp) checks that the block holds the rest, or says in one line
   that it does not. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)
EXTERN(_start)

__stack_size = 0x2000;
/* A program that needs another heap sets it with --defsym. */
PROVIDE(__heap_size = 0x2000);
__start_stack_size = 0x100;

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
    SHORT(__wanted_paragraphs)          /* most memory wanted */
    SHORT(0xFFF0)                       /* SS */
    SHORT(__start_stack_top - 4)        /* SP */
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
__start_stack_top = (__image_end + __start_stack_size + 15) & ~15;
__heap_start = __bss_end;
__heap_end = __heap_start + __heap_size;
__stack_top = (__heap_end + __stack_size + 15) & ~15;
__memory_end = __stack_top;
/* The stack pointer stays below 10000h, so that the upper half of ESP,
   which a 16-bit push leaves alone, is always 0. */
__stack_pointer = __stack_top - 4;
/* Paragraphs from the program segment prefix on, which the start-up code
   compares with the block DOS gave. */
__memory_paragraphs = __memory_end / 16;
__minimum_paragraphs = (__start_stack_top - __image_end + 15) / 16;
__wanted_paragraphs = (__memory_end - __image_end + 15) / 16;

ASSERT(__memory_end <= 0x10000,
       "the image, its data, the heap and the stack do not fit in 64 KB")
