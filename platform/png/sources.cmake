# The PNG decoders and the host's PNG writer, named once for the host build
# (platform/png/CMakeLists.txt) and the DOS build
# (platform/dos/CMakeLists.txt). zlib's inflate comes from
# zlib_inflate.cmake beside this file.
#
# The chunk walk both decoders share.
set(PNG_CHUNKS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_chunks.cpp)
# DecodePngImage over the system's PNG library (the host tests' oracle),
# and its refusal for a build without a decoder.
set(PNG_DECODE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_image_decode.cpp)
set(PNG_REFUSE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_image_refuse.cpp)
# The decoder over zlib's inflate, and DecodePngImage over it in the work
# room the platform hands over: the one the DOS build ships, tested on the
# host.
set(PNG_INFLATE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_inflate.cpp)
# The chunk walk, filters and conversions both inflate decoders share; its
# CRC-32 and row helpers come from the target (png_whole_inflate.h).
set(PNG_WALK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_walk.cpp)
set(PNG_IMAGE_INFLATE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_image_inflate.cpp)
# Palette images written through the system's PNG library (iconlib's
# export on the host; the DOS build has none, platform/dos/png_export.cpp).
set(PNG_EXPORT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_export_write.cpp)
# What the inflate decoder takes from its target (png_whole_inflate.h):
# under DOS no whole-buffer inflate; on Linux our own, with libdeflate's
# CRC-32 and Adler-32.
set(PNG_WHOLE_NONE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_whole_none.cpp)
# Their CRC-32 on the host, four bits at a time (DOS has its own).
set(PNG_CRC32_NIBBLES_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_crc32_nibbles.cpp)
# The walk's own Paeth loop for RGBA rows where the target has no faster
# one (the host's build of the DOS libraries; DOS has its own).
set(PNG_UNPAETH_NONE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_unpaeth_none.cpp)
set(PNG_WHOLE_LIBDEFLATE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_whole_libdeflate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zlib_whole_inflate.cpp)
# DecodePngImage of the Linux build: the inflate decoder with libdeflate's
# whole-buffer inflate, in a work room of its own.
set(PNG_IMAGE_WHOLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_image_whole.cpp)
# DecodePngRows: the chunk walk over a byte source with our own inflate,
# whose window lies in a far block (platform/far_memory.h), without a fast
# loop of the target's (DOS has its own).
set(PNG_ROWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_rows_decode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/far_inflate.cpp ${CMAKE_CURRENT_LIST_DIR}/far_inflate_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/far_inflate_fast_none.cpp
    ${CMAKE_CURRENT_LIST_DIR}/adler32.cpp)
# DecodePngRows of the Linux build: the entry decoded whole by
# DecodePngImage in memory of the process, then handed on row by row.
set(PNG_ROWS_WHOLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_rows_whole.cpp)
