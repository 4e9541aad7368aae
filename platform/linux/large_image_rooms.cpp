// On Linux the fixed rooms are already the large ones.
#include "platform/large_image_rooms.h"

int TakeLargeImageRooms(ImageRooms*) { return 0; }
