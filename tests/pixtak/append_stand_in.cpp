#include "tests/pixtak/append_stand_in.h"

#include "platform/locked_append.h"

#include <vector>

// The real calls under other names, from their own source.
#define AppendOpen RealAppendOpen
#define AppendWrite RealAppendWrite
#define AppendSync RealAppendSync
#define AppendCheck RealAppendCheck
#define AppendCutBack RealAppendCutBack
#define AppendClose RealAppendClose
#define AppendProbe RealAppendProbe
#include "platform/linux/locked_append.cpp"
#undef AppendOpen
#undef AppendWrite
#undef AppendSync
#undef AppendCheck
#undef AppendCutBack
#undef AppendClose
#undef AppendProbe

AppendStandIn& TheAppendStandIn() {
  static AppendStandIn stand_in;
  return stand_in;
}

int AppendOpen(const char* path, long* length) {
  TheAppendStandIn().calls.push_back("open");
  return RealAppendOpen(path, length);
}

int AppendWrite(int handle, const void* data, size_t count) {
  AppendStandIn& s = TheAppendStandIn();
  s.calls.push_back("write");
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::vector<unsigned char> given(bytes, bytes + count);
  if (s.changed_byte >= 0 && static_cast<size_t>(s.changed_byte) < count) given[s.changed_byte] ^= 0x5A;
  if (s.keep_bytes >= 0 && static_cast<size_t>(s.keep_bytes) < count) given.resize(s.keep_bytes);
  if (given.empty()) return 0;
  return RealAppendWrite(handle, given.data(), given.size());
}

int AppendSync(int handle) {
  TheAppendStandIn().calls.push_back("sync");
  if (TheAppendStandIn().fail_sync) return -1;
  return RealAppendSync(handle);
}

int AppendCheck(int* handle, const char* path, long length, const void* data, size_t count) {
  TheAppendStandIn().calls.push_back("check");
  return RealAppendCheck(handle, path, length, data, count);
}

int AppendCutBack(int handle, long length) {
  TheAppendStandIn().calls.push_back("cut back");
  return RealAppendCutBack(handle, length);
}

int AppendClose(int handle) {
  TheAppendStandIn().calls.push_back("close");
  return RealAppendClose(handle);
}

int AppendProbe(const char* path) {
  TheAppendStandIn().calls.push_back("probe");
  return RealAppendProbe(path);
}
