// The inflater's fast loop (platform/png/far_inflate_fast.h) for the DOS
// build, where the compiler's loop spends some 40 instructions on a
// literal, most of them loads and stores of its counts. Here the whole
// loop keeps to registers: EDX the bits (first bit lowest), BL their count,
// ESI the input, EDI the output, EBP the inflater, EAX and CL for the
// work. A literal is a dozen instructions: a word of input when fewer than
// 16 bits are held (enough for any code of the root), the root entry, its
// length from the entry's high byte into CL, and the byte stored. The
// word is taken by LODSW, into an EAX whose high half every way into the
// loop's top leaves clear (a root entry, a distance, a count).
//
// The entry's bit 15 tells a literal from all else in the same subtraction
// that takes the code's length from the count: with it the count goes
// negative, and the length is given back before anything else is done, so
// that what the loop leaves to the C++ loop starts from the bits as they
// were. A match's length, distance and their extra bits are read the same
// way; the bits, count and input before its length code are kept, and put
// back where the match is left to the C++ loop after all.
//
// A code longer than the root (16 bits held are enough for any code) is
// read on through its second table in the far block, by FS at 16-bit
// offsets, and goes on as a root entry would. A code of a second table
// may leave fewer bits than a length's extra bits, so those are topped up
// first where a length's most (5) are not held.
//
// A match is copied by one REP MOVSB, which copies a byte at a time from
// the lowest: where the distance is shorter than the length it repeats
// what it has just written, as a match must. A source before near[0] is
// copied out of the far ring through FS the same way, then the rest from
// near[0] on, so the loop leaves no match of the window to the C++ loop.
#include <cstddef>

#include "platform/png/far_inflate_fast.h"

namespace {

enum { kLengthCodes = 29, kDistanceCodes = 30, kMostExtra = 13 };

// The loop below writes these as numbers (an asm takes at most 30
// operands): the roots' widths and masks, the ring's size and mask, the
// last length code (28) and the most extra bits of a length (5).
static_assert(kFarInflateLiteralRootBits == 9 && kFarInflateDistanceRootBits == 8,
              "the loop's root widths");
static_assert(kFarInflateWindowBytes == 0x8000, "the loop's ring");
static_assert(kLengthCodes == 29, "the loop's last length code");

struct CodeTables {
  uint32_t mask[kMostExtra + 1];  // the extra bits' value by their count
  uint16_t length_base[kLengthCodes];
  uint16_t distance_base[kDistanceCodes];
  uint8_t length_extra[kLengthCodes];
  uint8_t distance_extra[kDistanceCodes];
  constexpr CodeTables() : mask(), length_base(), distance_base(), length_extra(), distance_extra() {
    for (int n = 0; n <= kMostExtra; ++n) mask[n] = (1u << n) - 1;
    // Lengths 3 to 10 without extra bits, then four codes to each count
    // of extra bits from 1 to 5; the last code is 258 alone.
    uint32_t base = 3;
    for (int i = 0; i < kLengthCodes - 1; ++i) {
      int extra = i < 8 ? 0 : (i - 4) / 4;
      length_base[i] = static_cast<uint16_t>(base);
      length_extra[i] = static_cast<uint8_t>(extra);
      base += 1u << extra;
    }
    length_base[kLengthCodes - 1] = 258;
    length_extra[kLengthCodes - 1] = 0;
    // Distances 1 to 4 without, then two codes to each count from 1 to 13.
    base = 1;
    for (int i = 0; i < kDistanceCodes; ++i) {
      int extra = i < 4 ? 0 : (i - 2) / 2;
      distance_base[i] = static_cast<uint16_t>(base);
      distance_extra[i] = static_cast<uint8_t>(extra);
      base += 1u << extra;
    }
  }
};

// Read only through CS in the loop below, never through DS.
__attribute__((section(".text.far_inflate_codes"), used)) constexpr CodeTables kCodes;

}  // namespace

void RunFarInflateFast(FarInflate* inflate) {
  // EDI and EBP are saved here: the first is kept from the compiler in
  // this library, the second may be its frame pointer. ECX is kept below
  // 256 but where it counts a copy, as the extra bits' count indexes the
  // masks with all of it. FS holds the far block's segment throughout:
  // the second tables and the ring lie there, read at offsets below 8000h
  // plus their room.
  asm volatile(
      "pushl %%ebp\n\t"
      "pushl %%edi\n\t"
      "movl %%eax, %%ebp\n\t"
      "xorl %%eax, %%eax\n\t"
      "movw %c[segment](%%ebp), %%ax\n\t"
      "movw %%ax, %%fs\n\t"
      "movl %c[hold](%%ebp), %%edx\n\t"
      "movl %c[bits](%%ebp), %%ebx\n\t"
      "movl %c[next](%%ebp), %%esi\n\t"
      "movl %c[to](%%ebp), %%edi\n\t"
      "xorl %%ecx, %%ecx\n"
      // A literal or a length code.
      "1:\n\t"
      "cmpb $16, %%bl\n\t"
      "jae 2f\n\t"
      "cmpl %c[last](%%ebp), %%esi\n\t"
      "ja 9f\n\t"
      "lodsw (%%esi), %%ax\n\t"
      "movb %%bl, %%cl\n\t"
      "shll %%cl, %%eax\n\t"
      "orl %%eax, %%edx\n\t"
      "addb $16, %%bl\n"
      "2:\n\t"
      "movl %%edx, %%eax\n\t"
      "andl $0x1FF, %%eax\n\t"
      "movzwl %c[literal_root](%%ebp,%%eax,2), %%eax\n\t"
      "movzbl %%ah, %%ecx\n\t"
      "subb %%cl, %%bl\n\t"
      "js 3f\n\t"
      "shrl %%cl, %%edx\n\t"
      "stosb %%al, %%es:(%%edi)\n\t"
      "cmpl %%edi, %c[stop](%%ebp)\n\t"
      "ja 1b\n\t"
      "jmp 9f\n"
      // A code longer than the root: its second table by the bits after
      // the root's, or it is left to the C++ loop where it has none. A
      // literal there goes as one of the root does.
      "10:\n\t"
      "testb $0x10, %%cl\n\t"
      "jz 9f\n\t"
      "movl %c[literal_sub_mask](%%ebp), %%ecx\n\t"
      "andl %%edx, %%ecx\n\t"
      "shrl $8, %%ecx\n\t"
      "movzbl %%al, %%eax\n\t"
      "movzwl %%fs:%c[literal_sub](%%ecx,%%eax,4), %%eax\n\t"
      "movzbl %%ah, %%ecx\n\t"
      "subb %%cl, %%bl\n\t"
      "jns 21f\n\t"
      // Not a literal: a byte more where fewer than 24 bits are held, so
      // that a length code of 15 bits leaves a length's most extra bits
      // (5), which a code of the root (at most 9 of 16) always does.
      "addb %%cl, %%bl\n\t"
      "cmpb $24, %%bl\n\t"
      "jae 24f\n\t"
      "cmpl %c[last](%%ebp), %%esi\n\t"
      "ja 9f\n\t"
      "pushl %%eax\n\t"
      "movzbl (%%esi), %%eax\n\t"
      "movb %%bl, %%cl\n\t"
      "shll %%cl, %%eax\n\t"
      "orl %%eax, %%edx\n\t"
      "incl %%esi\n\t"
      "addb $8, %%bl\n\t"
      "popl %%eax\n\t"
      "movzbl %%ah, %%ecx\n\t"
      "jmp 24f\n"
      "21:\n\t"
      "shrl %%cl, %%edx\n\t"
      "stosb %%al, %%es:(%%edi)\n\t"
      "cmpl %%edi, %c[stop](%%ebp)\n\t"
      "ja 1b\n\t"
      "jmp 9f\n"
      // Not a literal: a length unless it is left to the C++ loop (the end
      // of the block, no length at all), or the input too near its end for
      // a whole match.
      "3:\n\t"
      "addb %%cl, %%bl\n"
      "24:\n\t"
      "testb $15, %%cl\n\t"
      "jz 10b\n\t"
      "decb %%al\n\t"
      "cmpb $28, %%al\n\t"
      "ja 9f\n\t"
      "cmpl %c[last](%%ebp), %%esi\n\t"
      "ja 9f\n\t"
      "movl %%edx, %c[saved_hold](%%ebp)\n\t"
      "movl %%ebx, %c[saved_bits](%%ebp)\n\t"
      "movl %%esi, %c[saved_next](%%ebp)\n\t"
      "andb $15, %%cl\n\t"
      "shrl %%cl, %%edx\n\t"
      "subb %%cl, %%bl\n\t"
      // The length's extra bits, where it has any.
      "movzbl %%al, %%eax\n\t"
      "movzbl %%cs:%c[length_extra](%%eax), %%ecx\n\t"
      "movzwl %%cs:%c[length_base](,%%eax,2), %%eax\n\t"
      "movl %%eax, %c[length](%%ebp)\n\t"
      "jecxz 16f\n\t"
      "movl %%cs:%c[mask](,%%ecx,4), %%eax\n\t"
      "andl %%edx, %%eax\n\t"
      "addl %%eax, %c[length](%%ebp)\n\t"
      "shrl %%cl, %%edx\n\t"
      "subb %%cl, %%bl\n"
      "16:\n\t"
      // The distance code, of the root or of a second table, or the match
      // is left.
      "cmpb $16, %%bl\n\t"
      "jae 4f\n\t"
      "lodsw (%%esi), %%ax\n\t"
      "movb %%bl, %%cl\n\t"
      "shll %%cl, %%eax\n\t"
      "orl %%eax, %%edx\n\t"
      "addb $16, %%bl\n"
      "4:\n\t"
      "movl %%edx, %%eax\n\t"
      "andl $0xFF, %%eax\n\t"
      "movzwl %c[distance_root](%%ebp,%%eax,2), %%eax\n"
      "11:\n\t"
      "movzbl %%ah, %%ecx\n\t"
      "testb %%cl, %%cl\n\t"
      "js 12f\n\t"
      "shrl %%cl, %%edx\n\t"
      "subb %%cl, %%bl\n\t"
      "movzbl %%al, %%eax\n\t"
      "movzwl %%cs:%c[distance_base](,%%eax,2), %%ecx\n\t"
      "movl %%ecx, %c[base](%%ebp)\n\t"
      "movzbl %%cs:%c[distance_extra](%%eax), %%eax\n\t"
      "cmpb %%al, %%bl\n\t"
      "jae 5f\n\t"
      "pushl %%eax\n\t"
      "movzwl (%%esi), %%eax\n\t"
      "movb %%bl, %%cl\n\t"
      "shll %%cl, %%eax\n\t"
      "orl %%eax, %%edx\n\t"
      "addl $2, %%esi\n\t"
      "addb $16, %%bl\n\t"
      "popl %%eax\n"
      "5:\n\t"
      "movl %%eax, %%ecx\n\t"
      "movl %%cs:%c[mask](,%%ecx,4), %%eax\n\t"
      "andl %%edx, %%eax\n\t"
      "addl %c[base](%%ebp), %%eax\n\t"
      "shrl %%cl, %%edx\n\t"
      "subb %%cl, %%bl\n\t"
      // The match: its source near and within reach (a signed compare:
      // the source may lie below offset 0 where the distance is damage),
      // its bytes within the room, which they are wherever the output is
      // below match_stop; or its source before near[0].
      "pushl %%esi\n\t"
      "movl %%edi, %%esi\n\t"
      "subl %%eax, %%esi\n\t"
      "cmpl %c[reach_from](%%ebp), %%esi\n\t"
      "jl 18f\n\t"
      "cmpl %%edi, %c[match_stop](%%ebp)\n\t"
      "jbe 19f\n"
      "20:\n\t"
      "movl %c[length](%%ebp), %%ecx\n\t"
      "rep movsb (%%esi), %%es:(%%edi)\n\t"
      "popl %%esi\n"
      "6:\n\t"
      "cmpl %%edi, %c[stop](%%ebp)\n\t"
      "ja 1b\n\t"
      "jmp 9f\n"
      // A distance entry with bit 15: a code longer than the root, through
      // its second table where it has one; else (no distance, or no table)
      // the match is left.
      "12:\n\t"
      "testb $15, %%cl\n\t"
      "jnz 8f\n\t"
      "testb $0x10, %%cl\n\t"
      "jz 8f\n\t"
      "movl %c[distance_sub_mask](%%ebp), %%ecx\n\t"
      "andl %%edx, %%ecx\n\t"
      "shrl $7, %%ecx\n\t"
      "movzbl %%al, %%eax\n\t"
      "movzwl %%fs:%c[distance_sub](%%ecx,%%eax,4), %%eax\n\t"
      "jmp 11b\n"
      // Near the end of the room: the match within it, or it is left.
      "19:\n\t"
      "movl %c[length](%%ebp), %%ecx\n\t"
      "addl %%edi, %%ecx\n\t"
      "cmpl %c[room_end](%%ebp), %%ecx\n\t"
      "jbe 20b\n\t"
      "popl %%esi\n\t"
      "jmp 8f\n"
      // A source before near[0], within reach: the bytes before near[0]
      // from the ring (in two moves where they wrap around its end), then
      // the rest from near[0] on.
      "18:\n\t"
      "popl %%esi\n\t"
      "movl %%edi, %%ecx\n\t"
      "subl %c[reach_far](%%ebp), %%ecx\n\t"
      "cmpl %%ecx, %%eax\n\t"
      "ja 8f\n\t"
      "movl %c[length](%%ebp), %%ecx\n\t"
      "addl %%edi, %%ecx\n\t"
      "cmpl %c[room_end](%%ebp), %%ecx\n\t"
      "ja 8f\n\t"
      "subl %%edi, %%ecx\n\t"
      "pushl %%esi\n\t"
      "pushl %%edx\n\t"
      "movl %%edi, %%edx\n\t"
      "subl %%ebp, %%edx\n\t"
      "subl %[near], %%edx\n\t"
      "subl %%edx, %%eax\n\t"
      "movl %c[ring_near](%%ebp), %%esi\n\t"
      "subl %%eax, %%esi\n\t"
      "andl $0x7FFF, %%esi\n\t"
      "cmpl %%ecx, %%eax\n\t"
      "jbe 14f\n\t"
      "movl %%ecx, %%eax\n"
      "14:\n\t"
      "subl %%eax, %%ecx\n\t"
      "pushl %%ecx\n\t"
      "movl $0x8000, %%ecx\n\t"
      "subl %%esi, %%ecx\n\t"
      "cmpl %%eax, %%ecx\n\t"
      "jbe 15f\n\t"
      "movl %%eax, %%ecx\n"
      "15:\n\t"
      "subl %%ecx, %%eax\n\t"
      "rep movsb %%fs:(%%esi), %%es:(%%edi)\n\t"
      "movl %%eax, %%ecx\n\t"
      "xorl %%esi, %%esi\n\t"
      "rep movsb %%fs:(%%esi), %%es:(%%edi)\n\t"
      "popl %%ecx\n\t"
      "leal %c[near](%%ebp), %%esi\n\t"
      "rep movsb (%%esi), %%es:(%%edi)\n\t"
      "popl %%edx\n\t"
      "popl %%esi\n\t"
      "jmp 6b\n"
      // A match left to the C++ loop: the state before its length code.
      "8:\n\t"
      "movl %c[saved_hold](%%ebp), %%edx\n\t"
      "movl %c[saved_bits](%%ebp), %%ebx\n\t"
      "movl %c[saved_next](%%ebp), %%esi\n"
      "9:\n\t"
      "movl %%edx, %c[hold](%%ebp)\n\t"
      "movl %%ebx, %c[bits](%%ebp)\n\t"
      "movl %%esi, %c[next](%%ebp)\n\t"
      "movl %%edi, %c[to](%%ebp)\n\t"
      "popl %%edi\n\t"
      "popl %%ebp"
      :
      : "a"(inflate), [segment] "i"(offsetof(FarInflate, window.handle)),
        [hold] "i"(offsetof(FarInflate, fast.hold)),
        [bits] "i"(offsetof(FarInflate, fast.bits)), [next] "i"(offsetof(FarInflate, fast.next)),
        [to] "i"(offsetof(FarInflate, fast.to)), [last] "i"(offsetof(FarInflate, fast.last)),
        [stop] "i"(offsetof(FarInflate, fast.stop)),
        [room_end] "i"(offsetof(FarInflate, fast.room_end)),
        [match_stop] "i"(offsetof(FarInflate, fast.match_stop)),
        [reach_from] "i"(offsetof(FarInflate, fast.reach_from)),
        [reach_far] "i"(offsetof(FarInflate, fast.reach_far)),
        [near] "i"(offsetof(FarInflate, near)),
        [ring_near] "i"(offsetof(FarInflate, fast.ring_near)),
        [saved_hold] "i"(offsetof(FarInflate, fast.saved_hold)),
        [saved_bits] "i"(offsetof(FarInflate, fast.saved_bits)),
        [saved_next] "i"(offsetof(FarInflate, fast.saved_next)),
        [length] "i"(offsetof(FarInflate, fast.length)),
        [base] "i"(offsetof(FarInflate, fast.base)),
        [literal_root] "i"(offsetof(FarInflate, literal_root)),
        [literal_sub_mask] "i"(offsetof(FarInflate, literals.sub_mask)),
        [distance_sub_mask] "i"(offsetof(FarInflate, distances.sub_mask)),
        [distance_root] "i"(offsetof(FarInflate, distance_root)),
        [literal_sub] "i"(kFarInflateLiteralSubAt), [distance_sub] "i"(kFarInflateDistanceSubAt),
        [mask] "i"(kCodes.mask), [length_base] "i"(kCodes.length_base),
        [length_extra] "i"(kCodes.length_extra), [distance_base] "i"(kCodes.distance_base),
        [distance_extra] "i"(kCodes.distance_extra)
      : "ebx", "ecx", "edx", "esi", "memory", "cc");
}
