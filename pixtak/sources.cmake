# pixtak's sources, named once for the host build (pixtak/CMakeLists.txt)
# and the DOS build (platform/dos/CMakeLists.txt); each links the PNG
# decoder behind platform/png_rows.h for its target.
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
  ${CMAKE_CURRENT_LIST_DIR}/true_colour_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/indexed_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unseen_runs.cpp
)
set(PIXTAK_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)

