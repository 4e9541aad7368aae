# The keyboard of the DOS build, named once for it
# (platform/dos/CMakeLists.txt) and its host tests (tests/dos/svga_kit):
# the BIOS keyboard, and the console keys over it.
set(DOS_KEYBOARD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bios_keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_keys.cpp)
# The part that reaches the BIOS: the host tests take the console keys
# without it, over scripted BIOS keystrokes.
set(DOS_KEYBOARD_MACHINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bios_keyboard.cpp)
