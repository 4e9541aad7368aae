# The SVGA graphics kit, named once for the DOS build
# (platform/dos/CMakeLists.txt) and its host tests over emulated adapters
# (tests/dos/svga_kit).
set(VESA_KIT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/vesa_adapter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vesa_banks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tseng_banks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paradise_banks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vga_registers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vesa_bios.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vesa_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_echo.cpp)
# The parts that reach the machine itself, the ports and the VESA BIOS: the
# host tests take the kit without them and put an emulated adapter in their
# place.
set(VESA_KIT_MACHINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/port_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vesa_bios.cpp)
