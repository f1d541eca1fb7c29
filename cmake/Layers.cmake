# The layers of the code, kept by the compiler: each library sees the folders of its own and,
# through the libraries it links, theirs; no other. A library's folders are put under an include
# root of its own, build/layers/LIBRARY/FOLDER (a link to the source folder), which it hands on
# to what links it. An include that runs against the layers ("platform/..." in the game, say)
# finds no file there and does not compile.
function(zandrel_layer library)
  set(root ${CMAKE_BINARY_DIR}/layers/${library})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${library} PUBLIC ${root})
endfunction()
