# pixtak's sources and the image rooms of each target
# (pixtak/image_rooms.h), named once for the host build
# (pixtak/CMakeLists.txt) and the DOS build (platform/dos/CMakeLists.txt).
set(PIXTAK_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/end_notes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixed_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_compose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_icon_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_question.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_choice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_rooms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixtak_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/true_colour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unseen_runs.cpp
)
set(PIXTAK_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)

# Which fixed image rooms the build holds (pixtak/image_rooms.h, where
# their sizes stand): Linux the large ones, DOS the small ones that fit the
# 64 KB data segment beside data, heap and stack, for runs without the
# large block beyond it (platform/large_memory.h).
set(PIXTAK_LINUX_IMAGE_ROOMS MENVOX_SMALL_IMAGE_ROOMS=0)
set(PIXTAK_DOS_IMAGE_ROOMS MENVOX_SMALL_IMAGE_ROOMS=1)
