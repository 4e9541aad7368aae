// DecodePngRows of the Linux build: the source read whole into memory of
// the process, decoded by DecodePngImage in one call, and the rows handed
// on from the decoded image. The buffers are kept from one image to the
// next, so an entry costs one decode and one call per row, no more.
#include "platform/png_rows.h"

#include <cstring>
#include <vector>

namespace {

enum { kFirstReadBytes = 64 * 1024 };

std::vector<uint8_t> g_data;
std::vector<uint8_t> g_rgba;

}  // namespace

int DecodePngRows(const PngByteSource* source, const PngRowSink* sink, PngImageInfo* info) {
  memset(info, 0, sizeof *info);
  size_t got = 0;
  for (;;) {
    if (got == g_data.size()) g_data.resize(got < static_cast<size_t>(kFirstReadBytes) ? static_cast<size_t>(kFirstReadBytes) : 2 * got);
    int32_t room = static_cast<int32_t>(g_data.size() - got);
    int32_t read = source->read(source->context, g_data.data() + got, room);
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  if (g_rgba.empty()) g_rgba.resize(kPngMaxPixelBytes);
  int result = DecodePngImage(g_data.data(), static_cast<int32_t>(got), g_rgba.data(),
                              static_cast<int32_t>(g_rgba.size()), info);
  if (result != kPngOk) return result;
  sink->begin(sink->context, info);
  size_t row_bytes = 4 * static_cast<size_t>(info->width);
  for (int32_t y = 0; y < info->height; y++)
    sink->row(sink->context, y, 0, 1, info->width, g_rgba.data() + y * row_bytes);
  return kPngOk;
}
