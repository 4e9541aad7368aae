# pixtak's sources and the PNG rooms of each target
# (pixtak/image_rooms.h), named once for the host build
# (pixtak/CMakeLists.txt) and the DOS build (platform/dos/CMakeLists.txt).
set(PIXTAK_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/end_notes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixed_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_compose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_question.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_choice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_rooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixtak_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/true_colour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unseen_runs.cpp
)
set(PIXTAK_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)

# Where the PNG decoder behind platform/png_rows.h decodes
# (pixtak/image_rooms.h): on Linux in memory of its own
# (platform/png/png_rows_whole.cpp); under DOS whole in the large rooms
# beyond the data segment, through the adapter here, for runs that have
# them.
set(PIXTAK_LINUX_IMAGE_ROOMS MENVOX_PNG_LARGE_ROOMS=0)
set(PIXTAK_DOS_IMAGE_ROOMS MENVOX_PNG_LARGE_ROOMS=1)
set(PIXTAK_PNG_LARGE_ROOMS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_rows_large.cpp)
