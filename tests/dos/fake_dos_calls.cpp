#include "tests/dos/fake_dos_calls.h"

#include <cstring>

#include "platform/dos/dos_calls.h"

namespace {

struct Handle {
  std::string name;
  long position = 0;
  bool open = false;
};

FakeDos g_dos;
std::vector<Handle> g_handles;

Handle* Find(int handle) {
  if (handle < 5 || handle - 5 >= static_cast<int>(g_handles.size())) return nullptr;
  Handle* h = &g_handles[handle - 5];
  return h->open ? h : nullptr;
}

int NewHandle(const std::string& name) {
  g_handles.push_back(Handle{name, 0, true});
  ++g_dos.open_handles;
  return static_cast<int>(g_handles.size()) - 1 + 5;
}

}  // namespace

FakeDos& ResetFakeDos() {
  g_dos = FakeDos();
  g_handles.clear();
  return g_dos;
}

FakeDos& TheFakeDos() { return g_dos; }

int DosCreate(const char* path) {
  g_dos.files[path].clear();
  return NewHandle(path);
}

int DosCreateNew(const char* path) {
  if (g_dos.files.count(path) != 0) return -1;
  g_dos.files[path].clear();
  return NewHandle(path);
}

int DosCommit(int handle) {
  ++g_dos.commit_calls;
  if (Find(handle) == nullptr) return 6;  // invalid handle
  return g_dos.commit_error;
}

int DosOpen(const char* path, int) {
  if (g_dos.devices.count(path) != 0) return NewHandle(path);
  if (g_dos.files.count(path) == 0 || g_dos.unopenable.count(path) != 0) return -1;
  return NewHandle(path);
}

long DosRead(int handle, void* data, size_t count) {
  ++g_dos.read_calls;
  Handle* h = Find(handle);
  if (h == nullptr) return -1;
  std::vector<unsigned char>& file = g_dos.files[h->name];
  long left = static_cast<long>(file.size()) - h->position;
  if (left <= 0) return 0;
  size_t take = count < static_cast<size_t>(left) ? count : static_cast<size_t>(left);
  memcpy(data, file.data() + h->position, take);
  h->position += static_cast<long>(take);
  return static_cast<long>(take);
}

long DosWrite(int handle, const void* data, size_t count) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (handle == 1) {
    ++g_dos.write_calls_to_output;
    g_dos.standard_output.insert(g_dos.standard_output.end(), bytes, bytes + count);
    return static_cast<long>(count);
  }
  Handle* h = Find(handle);
  if (h == nullptr) return -1;
  if (count == 0) {  // sets the file's length to the position
    g_dos.files[h->name].resize(static_cast<size_t>(h->position));
    return 0;
  }
  if (g_dos.disk_room >= 0 && static_cast<long>(count) > g_dos.disk_room) {
    count = static_cast<size_t>(g_dos.disk_room);
  }
  if (g_dos.disk_room >= 0) g_dos.disk_room -= static_cast<long>(count);
  std::vector<unsigned char>& file = g_dos.files[h->name];
  if (file.size() < static_cast<size_t>(h->position) + count) {
    file.resize(static_cast<size_t>(h->position) + count);
  }
  if (count > 0) memcpy(file.data() + h->position, bytes, count);
  h->position += static_cast<long>(count);
  return static_cast<long>(count);
}

long DosSeek(int handle, long offset, int origin) {
  ++g_dos.seek_calls;
  Handle* h = Find(handle);
  if (h == nullptr) return -1;
  long base = origin == kDosFromStart ? 0
              : origin == kDosFromEnd ? static_cast<long>(g_dos.files[h->name].size())
                                      : h->position;
  h->position = base + offset;
  return h->position;
}

int DosClose(int handle) {
  Handle* h = Find(handle);
  if (h == nullptr) return -1;
  h->open = false;
  --g_dos.open_handles;
  return 0;
}

int DosDelete(const char* path) { return g_dos.files.erase(path) == 1 ? 0 : -1; }

int DosGetAttributes(const char* path) { return g_dos.files.count(path) == 1 ? 0x20 : -1; }

int DosDeviceInformation(int handle) {
  if (handle == 1) return g_dos.output_device_information;
  Handle* h = Find(handle);
  if (h == nullptr) return -1;
  return g_dos.devices.count(h->name) != 0 ? 0x80 : 0;  // a device, or a file
}
