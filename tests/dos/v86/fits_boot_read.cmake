# cmake -DPARTS=<file>[,<file>...] -DMOST=<bytes> -P fits_boot_read.cmake
# fails when the files together exceed what the boot sector reads.
string(REPLACE "," ";" parts "${PARTS}")
set(total 0)
foreach(part IN LISTS parts)
  file(SIZE ${part} bytes)
  math(EXPR total "${total} + ${bytes}")
endforeach()
if(total GREATER MOST)
  message(FATAL_ERROR "${PARTS}: ${total} bytes, more than the ${MOST} the boot sector reads")
endif()
