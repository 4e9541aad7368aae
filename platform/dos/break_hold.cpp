// The break key under DOS: DOS calls INT 23h when it sees Ctrl+C or
// Ctrl+Break, and ends the program unless the handler returns by IRET, in
// which case DOS carries on with the call it was in. This handler notes the
// break and returns so. DOS puts the program's previous INT 23h vector back
// itself when the program ends, so the hold lasts to the end.
#include "platform/break_hold.h"

#include "platform/dos/dos_calls.h"

extern "C" {
volatile unsigned char g_break_seen;
void BreakHandler(void);
}

// Entered from DOS with any DS: the flag lies in the data segment, which
// begins __data_paragraph paragraphs after CS (see dos.ld).
asm(".text\n"
    ".globl BreakHandler\n"
    "BreakHandler:\n"
    "  pushw %ds\n"
    "  pushw %ax\n"
    "  movw %cs, %ax\n"
    "  addw $__data_paragraph, %ax\n"
    "  movw %ax, %ds\n"
    "  movb $1, g_break_seen\n"
    "  popw %ax\n"
    "  popw %ds\n"
    "  iretw\n");

void HoldBreakToEnd(void) { DosSetVector(0x23, BreakHandler); }

bool BreakWasHeld(void) { return g_break_seen != 0; }
