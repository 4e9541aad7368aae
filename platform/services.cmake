# The services behind the headers in platform/ that every target gives, one
# source of the service's name in each target's folder (platform/linux,
# platform/dos). Both builds take their sources from these lists, so a
# service added for one target and forgotten for the other fails the
# configure step instead of the link of a single tool.
#
# The files and their safety, linked by every tool.
set(PLATFORM_FILE_SERVICES
  rename_noreplace
  file_sync
  fresh_file
  file_identity
  directory_lock
  break_hold
  locked_append
  regular_file
  name_case
  file_replace
  standard_input)
# The command line's help request and option syntax, the text screen after
# pixtak's graphics, standard error, and the clock of its sign of life
# during long reads; on Linux one library each, linked by the tools that
# ask.
set(PLATFORM_PROGRAM_SERVICES
  help_request
  option_syntax
  text_screen
  error_output
  clock)
# Memory beyond the program's own data: far blocks, held by a handle and
# reached only by copies, never by a pointer; and the target's own loop of
# rows whose alpha makes their mask, where it has one.
set(PLATFORM_IMAGE_SERVICES
  far_memory
  alpha_rows)

# platform_service_sources(<var> <folder> <service>...) sets <var> to the
# sources of those services in <folder>, in the order given.
function(platform_service_sources var folder)
  set(sources)
  foreach(service IN LISTS ARGN)
    list(APPEND sources ${folder}/${service}.cpp)
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
