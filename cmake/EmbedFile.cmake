# Writes a C++ source that holds a file's bytes, from a template with @KEPT_ROUND_BYTES@:
#   cmake -DINPUT=<file> -DTEMPLATE=<file.in> -DOUTPUT=<file.cpp> -P cmake/EmbedFile.cmake
# An empty file still makes a valid array (one padding byte, left out again).
file(READ "${INPUT}" hex HEX)
set(KEPT_ROUND_PADDING 0)
if(hex STREQUAL "")
  set(hex "00")
  set(KEPT_ROUND_PADDING 1)
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," KEPT_ROUND_BYTES "${hex}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
