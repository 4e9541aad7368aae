# zlib's inflate, for the PNG decoder that is built for DOS (and on the host,
# where its tests run). The sources come from binutils' bundled zlib tree,
# which Debian ships inside the source tarball of the binutils-source
# package; only the files inflate needs are unpacked, at configure time,
# into the build folder (tar and xz-utils). They are never kept in the
# repository.
#
# Sets ZLIB_INFLATE_DIR (the unpacked folder, to put on the include path),
# ZLIB_INFLATE_SOURCES (the C files) and ZLIB_INFLATE_DEFINITIONS (what
# every file that includes zlib.h must be compiled with).
set(ZLIB_INFLATE_FILES
  inflate.c inflate.h inffast.c inffast.h inffixed.h inftrees.c inftrees.h
  adler32.c zutil.c zutil.h zlib.h zconf.h)

# Z_SOLO: no C library beyond what the caller hands in (the allocator).
# Z_PREFIX: every symbol takes a z_ prefix, so that the host programs that
# also link the system's zlib (through the PNG library) keep both apart.
# HAVE_HIDDEN: zlib's internal functions stay out of any symbol table.
# ZLIB_CONST: the input is read through pointers to const.
# NO_GZIP: zlib streams only, as PNG has them; no CRC-32 code is needed.
set(ZLIB_INFLATE_DEFINITIONS Z_SOLO Z_PREFIX HAVE_HIDDEN ZLIB_CONST NO_GZIP)

set(ZLIB_INFLATE_DIR ${CMAKE_BINARY_DIR}/zlib-inflate)

file(GLOB ZLIB_INFLATE_TARBALL /usr/src/binutils/binutils-*.tar.xz)
list(SORT ZLIB_INFLATE_TARBALL)
list(LENGTH ZLIB_INFLATE_TARBALL ZLIB_INFLATE_TARBALLS)
if(ZLIB_INFLATE_TARBALLS EQUAL 0)
  message(FATAL_ERROR
    "zlib's inflate sources are missing: install the Debian package binutils-source "
    "(scripts/setup.sh does).")
endif()
list(GET ZLIB_INFLATE_TARBALL -1 ZLIB_INFLATE_TARBALL)
get_filename_component(ZLIB_INFLATE_TOP ${ZLIB_INFLATE_TARBALL} NAME)
string(REGEX REPLACE "\\.tar\\.xz$" "" ZLIB_INFLATE_TOP ${ZLIB_INFLATE_TOP})

set(ZLIB_INFLATE_STAMP ${ZLIB_INFLATE_DIR}/unpacked-from)
set(ZLIB_INFLATE_UNPACKED "")
if(EXISTS ${ZLIB_INFLATE_STAMP})
  file(READ ${ZLIB_INFLATE_STAMP} ZLIB_INFLATE_UNPACKED)
endif()
if(NOT ZLIB_INFLATE_UNPACKED STREQUAL ZLIB_INFLATE_TARBALL)
  message(STATUS "Unpacking zlib's inflate from ${ZLIB_INFLATE_TARBALL}")
  file(REMOVE_RECURSE ${ZLIB_INFLATE_DIR})
  file(MAKE_DIRECTORY ${ZLIB_INFLATE_DIR})
  set(ZLIB_INFLATE_MEMBERS "")
  foreach(name ${ZLIB_INFLATE_FILES})
    list(APPEND ZLIB_INFLATE_MEMBERS ${ZLIB_INFLATE_TOP}/zlib/${name})
  endforeach()
  execute_process(
    COMMAND tar -xJf ${ZLIB_INFLATE_TARBALL} --strip-components=2 ${ZLIB_INFLATE_MEMBERS}
    WORKING_DIRECTORY ${ZLIB_INFLATE_DIR}
    RESULT_VARIABLE ZLIB_INFLATE_TAR_RESULT)
  if(NOT ZLIB_INFLATE_TAR_RESULT EQUAL 0)
    message(FATAL_ERROR "Cannot unpack zlib's inflate from ${ZLIB_INFLATE_TARBALL}")
  endif()
  file(WRITE ${ZLIB_INFLATE_STAMP} ${ZLIB_INFLATE_TARBALL})
endif()

set(ZLIB_INFLATE_SOURCES "")
foreach(name inflate.c inffast.c inftrees.c adler32.c zutil.c)
  list(APPEND ZLIB_INFLATE_SOURCES ${ZLIB_INFLATE_DIR}/${name})
endforeach()
