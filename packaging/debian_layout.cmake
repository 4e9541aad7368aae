# Run by CPack on the installed tree before it is packed: Debian keeps
# manual pages and the changelog compressed, without time stamps in the
# gzip header so that the package is reproducible.
find_program(GZIP gzip REQUIRED)
# Each package's tree lies one level deeper, under its component's name.
file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER files INCLUDE REGEX "/share/man/man[1-9]/[^/]+\\.[1-9]$|/share/doc/[^/]+/changelog$")
foreach(file IN LISTS files)
  execute_process(COMMAND ${GZIP} -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endforeach()
