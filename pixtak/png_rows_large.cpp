// DecodePngRows where the build's decoder needs the large rooms
// (pixtak/image_rooms.h): the source read into the rooms' PNG data, the
// entry decoded whole into their RGBA rows by DecodePngImage, and the rows
// handed on from there. Without the rooms it has no memory to decode in.
#include "pixtak/image_rooms.h"
#include "platform/png_rows.h"

#include <cstring>

int DecodePngRows(const PngByteSource* source, const PngRowSink* sink, PngImageInfo* info) {
  memset(info, 0, sizeof *info);
  const WholePngRooms* rooms = WholePngRoomsOfRun();
  if (rooms == nullptr) return kPngNoRoom;
  int32_t got = 0;
  while (got < rooms->data_room) {
    int32_t read = source->read(source->context, rooms->data + got, rooms->data_room - got);
    if (read <= 0) break;
    got += read;
  }
  int result = DecodePngImage(rooms->data, got, rooms->rgba, rooms->rgba_room, info);
  if (result != kPngOk) return result;
  sink->begin(sink->context, info);
  const uint8_t* row = rooms->rgba;
  for (int32_t y = 0; y < info->height; y++, row += 4 * info->width)
    sink->row(sink->context, y, 0, 1, info->width, row);
  return kPngOk;
}
