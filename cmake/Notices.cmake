# The notices every copy of the game carries, put together from the pieces kept in
# packaging/notices/ (one per library or font inside the executable):
#
#   zandrel_notices(OUTPUT HEADING FILE...)
#
# writes HEADING (nothing when empty) and then each FILE, a blank line between them, into
# OUTPUT at configure time. OUTPUT changes only when its text does.
function(zandrel_notices output heading)
  set(text "${heading}")
  foreach(file IN LISTS ARGN)
    file(READ ${file} content)
    if(NOT text STREQUAL "")
      string(APPEND text "\n")
    endif()
    string(APPEND text "${content}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endforeach()
  file(WRITE ${output}.new "${text}")
  configure_file(${output}.new ${output} COPYONLY)
  file(REMOVE ${output}.new)
endfunction()

set(ZANDREL_NOTICES_DIR ${PROJECT_SOURCE_DIR}/packaging/notices)
