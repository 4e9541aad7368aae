// The Huffman tables of the inflater (far_inflate.h): root tables near,
// the second tables of long codes in the far block after the window.
#ifndef PLATFORM_PNG_FAR_INFLATE_TABLES_H
#define PLATFORM_PNG_FAR_INFLATE_TABLES_H

#include <cstdint>

#include "platform/png/far_inflate.h"

enum { kFarInflateCodeLengths, kFarInflateLiterals, kFarInflateDistances };
// A root entry for a code no symbol has: one bit read, then damage.
enum : uint16_t { kFarInflateNoSymbol = kFarInflateNotPlain | 1 << 8 | 0xFF };

// The first bits of code, first bit lowest, as the stream holds them.
uint32_t ReversedBits(uint32_t code, int bits);

// The canonical code of lengths[0..n) of the kind given into table, its
// second tables into window: false for a set of lengths that is damage.
bool BuildFarInflateTable(FarInflateTable* table, const uint8_t* lengths, int n, int kind,
                          const FarBlock* window);

// The fixed codes' tables, their lengths in inflate->lengths.
void BuildFarInflateFixedTables(FarInflate* inflate);

#endif
