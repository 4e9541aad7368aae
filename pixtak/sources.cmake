# pixtak's sources and the image rooms of each target
# (pixtak/image_rooms.h), named once for the host build
# (pixtak/CMakeLists.txt) and the DOS build (platform/dos/CMakeLists.txt).
set(PIXTAK_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fixed_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_compose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_question.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_rooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixtak_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/true_colour.cpp
)
set(PIXTAK_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)

# Linux: every image up to 256x256 at 32 bits and PNG entries up to 1 MB,
# decoded by the system's PNG library.
set(PIXTAK_LINUX_IMAGE_ROOMS
  MENVOX_IMAGE_MAX_SIDE=256 MENVOX_IMAGE_XOR_ROOM=262144 MENVOX_PNG_DATA_ROOM=1048576)
# DOS: the small rooms, what fits the 64 KB data segment beside data, heap
# and stack, for runs without the large rooms beyond it
# (platform/dos/large_image_rooms.cpp); PNG entries are refused.
set(PIXTAK_DOS_IMAGE_ROOMS
  MENVOX_IMAGE_MAX_SIDE=64 MENVOX_IMAGE_XOR_ROOM=4096 MENVOX_PNG_DATA_ROOM=0)
