#include "platform/dos/environment.h"

#include <cstring>

// The length of the NUL-terminated string at offset, or -1 when the block
// ends first.
static long StringLength(const char* block, size_t length, size_t offset) {
  for (size_t i = offset; i < length; ++i) {
    if (block[i] == '\0') return static_cast<long>(i - offset);
  }
  return -1;
}

const char* FindEnvironmentValue(const char* block, size_t length,
                                 const char* name) {
  if (block == nullptr || name == nullptr) return nullptr;
  size_t name_length = strlen(name);
  size_t offset = 0;
  while (offset < length) {
    long entry = StringLength(block, length, offset);
    if (entry <= 0) return nullptr;  // the closing empty string, or cut off
    const char* text = block + offset;
    if (static_cast<size_t>(entry) > name_length &&
        strncmp(text, name, name_length) == 0 && text[name_length] == '=') {
      return text + name_length + 1;
    }
    offset += static_cast<size_t>(entry) + 1;
  }
  return nullptr;
}

const char* ProgramPathOf(const char* block, size_t length) {
  if (block == nullptr) return "";
  size_t offset = 0;
  while (offset < length) {
    long entry = StringLength(block, length, offset);
    if (entry < 0) return "";
    offset += static_cast<size_t>(entry) + 1;
    if (entry == 0) break;
  }
  // A block that is empty from the start has its closing NUL only.
  if (offset + 2 > length) return "";
  offset += 2;  // the count of strings that follow, 1
  if (StringLength(block, length, offset) < 0) return "";
  return block + offset;
}

int SplitCommandTail(char* tail, char** words, int max_words) {
  int count = 0;
  char* p = tail;
  while (*p != '\0' && *p != '\r') {
    if (*p == ' ' || *p == '\t') {
      *p++ = '\0';
      continue;
    }
    if (count == max_words) break;
    words[count++] = p;
    while (*p != '\0' && *p != '\r' && *p != ' ' && *p != '\t') ++p;
  }
  *p = '\0';
  return count;
}
