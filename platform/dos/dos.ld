/* Real-mode DOS executable with a code segment and a data segment of at
   most 64 KB each. The MZ header carries no relocations: CS = FFF0h
   relative to the load segment, which is the program segment prefix itself,
   IP = 0100h, so the code runs at its link addresses as in a .COM file. The
   data (read-only data, data, .bss, heap and stack) begin at the next
   paragraph after the code and are linked from offset 0 of their own
   segment, which the header makes SS; the start-up code (start.cpp) loads
   DS and ES with it. Code addresses are offsets in CS and data addresses
   offsets in DS = ES = SS, as g++ -m16 code expects of a near model.

   The header asks DOS for all of the data segment at most, and at least for
   the image and a small start-up stack behind it: so DOS starts the
   program whenever the image fits, and the start-up code checks that the
   block holds the rest, or says in one line that it does not. */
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
    SHORT(__data_paragraph - 0x10)      /* SS */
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
    __code_end = .;
  }

  /* Paragraphs from the program segment prefix to the data segment. Each
     data section is loaded at the data segment's start plus its offset,
     so that aligning one does not move its bytes in the file. */
  __data_paragraph = (__code_end + 15) / 16;

  /* The data segment's first word is kept free: an object at offset 0
     would have the address of a null pointer, and the C code takes a null
     pointer for none (a string constant there made every fopen fail). */
  .rodata 0 : AT(__data_paragraph * 16) { LONG(0) *(.rodata .rodata.*) }

  .init_array : AT(__data_paragraph * 16 + ADDR(.init_array))
  {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }

  .data : AT(__data_paragraph * 16 + ADDR(.data))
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

__file_size = __data_paragraph * 16 + __image_end - 0xE0;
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
__memory_paragraphs = __data_paragraph + __memory_end / 16;
__minimum_paragraphs = (__start_stack_top - __image_end + 15) / 16;
__wanted_paragraphs = (__memory_end - __image_end + 15) / 16;

ASSERT(__code_end <= 0x10000, "the code does not fit in its 64 KB segment")
ASSERT(__memory_end <= 0x10000,
       "the data, the heap and the stack do not fit in 64 KB")
