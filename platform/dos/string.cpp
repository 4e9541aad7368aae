// Memory and string functions. The block moves use the string
// instructions with 32-bit address and count registers (ESI, EDI, ECX),
// since g++ -m16 pointers are 32-bit offsets within the segment.
#include <cstdint>
#include <cstring>

extern "C" {

// Whole 32-bit words first, then the bytes left: one string step per four
// bytes.
void* memset(void* dest, int value, size_t count) {
  void* at = dest;
  size_t words = count >> 2;
  uint32_t pattern = (uint8_t)value * 0x01010101u;
  asm volatile(
      "rep stosl %%eax, %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep stosb %%al, %%es:(%%edi)"
      : "+D"(at), "+c"(words)
      : "a"(pattern), [bytes] "r"(count & 3)
      : "memory");
  return dest;
}

void* memcpy(void* dest, const void* src, size_t count) {
  void* to = dest;
  size_t words = count >> 2;
  asm volatile(
      "rep movsl (%%esi), %%es:(%%edi)\n\t"
      "mov %[bytes], %%ecx\n\t"
      "rep movsb (%%esi), %%es:(%%edi)"
      : "+D"(to), "+S"(src), "+c"(words)
      : [bytes] "r"(count & 3)
      : "memory");
  return dest;
}

void* memmove(void* dest, const void* src, size_t count) {
  const unsigned char* from = static_cast<const unsigned char*>(src);
  unsigned char* to = static_cast<unsigned char*>(dest);
  if (to <= from || to >= from + count) return memcpy(dest, src, count);
  // Overlap with the target above the source: copy from the top down.
  const unsigned char* last_from = from + count - 1;
  unsigned char* last_to = to + count - 1;
  asm volatile("std\n\trep movsb (%%esi), %%es:(%%edi)\n\tcld"
               : "+D"(last_to), "+S"(last_from), "+c"(count)
               :
               : "memory");
  return dest;
}

// One string compare runs to the first difference; the bytes just passed
// decide the order.
int memcmp(const void* a, const void* b, size_t count) {
  if (count == 0) return 0;
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  asm volatile("repe cmpsb %%es:(%%edi), (%%esi)"
               : "+S"(x), "+D"(y), "+c"(count)
               :
               : "memory", "cc");
  if (x[-1] == y[-1]) return 0;
  return x[-1] < y[-1] ? -1 : 1;
}

// One string scan for the NUL, from a count of all ones: what is left
// tells how far it went. A step per byte instead of a loop's four.
size_t strlen(const char* text) {
  const char* at = text;
  size_t left = ~static_cast<size_t>(0);
  asm volatile("repne scasb %%es:(%%edi), %%al"
               : "+D"(at), "+c"(left)
               : "a"(0)
               : "memory", "cc");
  return ~left - 1;
}

void* memchr(const void* data, int c, size_t count) {
  if (count == 0) return nullptr;
  const unsigned char* at = static_cast<const unsigned char*>(data);
  asm volatile("repne scasb %%es:(%%edi), %%al"
               : "+D"(at), "+c"(count)
               : "a"(static_cast<unsigned char>(c))
               : "memory", "cc");
  // The scan stops one past the byte it found, or past the last byte.
  if (at[-1] != static_cast<unsigned char>(c)) return nullptr;
  return const_cast<unsigned char*>(at - 1);
}

char* strcpy(char* dest, const char* src) {
  size_t i = 0;
  while ((dest[i] = src[i]) != '\0') ++i;
  return dest;
}

char* strncpy(char* dest, const char* src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i] != '\0'; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = '\0';
  return dest;
}

int strcmp(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  while (*x != '\0' && *x == *y) {
    ++x;
    ++y;
  }
  return *x == *y ? 0 : (*x < *y ? -1 : 1);
}

int strncmp(const char* a, const char* b, size_t count) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (size_t i = 0; i < count; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    if (x[i] == '\0') return 0;
  }
  return 0;
}

char* strchr(const char* text, int c) {
  char wanted = static_cast<char>(c);
  for (;; ++text) {
    if (*text == wanted) return const_cast<char*>(text);
    if (*text == '\0') return nullptr;
  }
}

char* strcat(char* dest, const char* src) {
  strcpy(dest + strlen(dest), src);
  return dest;
}

}  // extern "C"
