# iconlib's sources, named once for the host build (iconlib/CMakeLists.txt)
# and the DOS build (platform/dos/CMakeLists.txt). It reads the library
# with pixtak's record layout and palette, which come from pixtak's sources.
set(ICONLIB_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/iconlib_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_remove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_repair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_numbers.cpp
)
set(ICONLIB_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
