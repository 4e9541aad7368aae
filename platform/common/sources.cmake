# The code every graphics kit shares, named once for the host build
# (platform/common/CMakeLists.txt) and the DOS build
# (platform/dos/CMakeLists.txt).
set(PLATFORM_COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/image_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/axis_walk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_scaling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_8x14.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_rows.cpp
)
