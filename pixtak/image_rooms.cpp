/*
 * Hands each caller the same constant limits, in static storage.
 */
#include "pixtak/image_rooms.h"

namespace {

const ImageRooms kRooms = {kLargestImageSide, kLargestPngBytes};

}  // namespace

const ImageRooms* ImageRoomsOfRun(void) { return &kRooms; }
