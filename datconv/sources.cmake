# datconv's sources, named once for the host build (datconv/CMakeLists.txt)
# and the DOS build (platform/dos/CMakeLists.txt).
set(DATCONV_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_sets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_swap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interrupted_swap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_text.cpp
)
set(DATCONV_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
