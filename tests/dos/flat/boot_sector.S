# The boot sector of the probe's floppy image (and of the virtual-8086
# monitor's, tests/dos/v86). The BIOS loads it at
# 0000:7C00h; it reads the probe, which follows it on the disk, to
# 0800:0100h and starts it there with CS = DS = ES = SS = 0800h, as DOS
# starts a program in its segment. A read failure is reported as "boot
# read failed" on port E9h.
        .code16
        .text
        .globl _start
_start:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %ax, %ss
        movw    $0x7C00, %sp
        sti
        movw    $0x0800, %ax
        movw    %ax, %es
        movw    $0x0100, %bx
        movw    $0x0210, %ax            # read 16 sectors
        movw    $0x0002, %cx            # cylinder 0, sector 2
        movb    $0, %dh                 # head 0; DL: the boot drive
        int     $0x13
        jc      failed
        cli
        movw    $0x0800, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $0xFFFC, %sp
        sti
        ljmp    $0x0800, $0x0100
failed:
        movw    $message, %si
1:      lodsb
        testb   %al, %al
        jz      2f
        outb    %al, $0xE9
        jmp     1b
2:      cli
        hlt
        jmp     2b
message:
        .asciz  "boot read failed\n"
        .org    510
        .word   0xAA55
