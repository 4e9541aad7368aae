# nestback's sources, named once for the host build (nestback/CMakeLists.txt,
# the logic only) and the DOS build (platform/dos/CMakeLists.txt).
set(NESTBACK_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/path_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_switch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_text.cpp
)
set(NESTBACK_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
