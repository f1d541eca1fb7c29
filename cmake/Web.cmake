# The browser build's settings (included when building with cmake/wasm32-emscripten.cmake).

# The game signals its errors and its quit request with exceptions; WebAssembly SIMD lets the
# per-frame pixel loops (platform/GKSurface.cpp, platform/PageConversion.cpp) vectorise.
add_compile_options(-fexceptions -msimd128)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/StdCompat.h>")
add_link_options(-fexceptions)

# The functions of the third-party libraries, which Asyncify leaves uninstrumented
# (cmake/AsyncifyRemoveList.cmake says why).
set(ZANDREL_ASYNCIFY_REMOVE_LIST ${CMAKE_BINARY_DIR}/asyncify-remove-list.txt)
set(archives)
foreach(library SDL2 SDL2_mixer SDL2_ttf freetype z)
  list(APPEND archives ${ZANDREL_THIRD_PARTY}/lib/lib${library}.a)
endforeach()
list(JOIN archives "," archive_list)
add_custom_command(OUTPUT ${ZANDREL_ASYNCIFY_REMOVE_LIST}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVES=${archive_list}
          -DOUTPUT=${ZANDREL_ASYNCIFY_REMOVE_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/AsyncifyRemoveList.cmake
  DEPENDS ${archives} ${CMAKE_SOURCE_DIR}/cmake/AsyncifyRemoveList.cmake
  COMMENT "Listing the third-party functions that never suspend the game")
add_custom_target(zandrel-asyncify-remove-list DEPENDS ${ZANDREL_ASYNCIFY_REMOVE_LIST})

# Settings for a program built for the web. ENVIRONMENT is `web` for the game's page and `node`
# for programs run on the command line (the whole-game replay).
function(zandrel_web_program target environment)
  target_link_options(${target} PRIVATE
    "-sENVIRONMENT=${environment}"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # A sleep or a present suspends the game and hands the browser its thread (Asyncify), so
    # the blocking screens (waits, fades, name entry) run as they are.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_IMPORTS=['zandrel_host_rest','zandrel_host_next_animation_frame']"
    -sASYNCIFY_REMOVE=@${ZANDREL_ASYNCIFY_REMOVE_LIST}
    "--js-library=${CMAKE_SOURCE_DIR}/platform/web/host.js" -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/host.js
               ${ZANDREL_ASYNCIFY_REMOVE_LIST})
  add_dependencies(${target} zandrel-asyncify-remove-list)
  if(environment STREQUAL "node")
    # One file: this emscripten would fetch() a separate .wasm, which Node cannot do from a path.
    target_link_options(${target} PRIVATE -sSINGLE_FILE=1)
  else()
    # The data segments joined again where the optimizer cut out runs of zeros: smaller to
    # download (tools/wasm-merge-data.py says why).
    find_program(ZANDREL_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${ZANDREL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/wasm-merge-data.py
              $<TARGET_FILE_DIR:${target}>/${target}.wasm
      VERBATIM)
  endif()
endfunction()

# The page around the game (web/): copied beside zandrel.js and zandrel.wasm.
function(zandrel_web_page target)
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  foreach(file IN LISTS page_files)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name} DEPENDS ${file})
    list(APPEND copies ${CMAKE_BINARY_DIR}/${name})
  endforeach()
  # The game's own icon, as the asset generator draws it: the multi-size .ico for the tab and
  # the large picture for home screens.
  foreach(icon "icons/zandrel.ico=zandrel.ico" "icons/hicolor/256x256/apps/zandrel.png=zandrel-256.png")
    string(REPLACE "=" ";" icon "${icon}")
    list(GET icon 0 from)
    list(GET icon 1 name)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${GENERATED_ASSETS_DIR}/${from} ${CMAKE_BINARY_DIR}/${name}
      DEPENDS ${GENERATED_ASSETS_DIR}/${from} zandrel-icons)
    list(APPEND copies ${CMAKE_BINARY_DIR}/${name})
  endforeach()
  # The notices of what zandrel.wasm carries, linked from the page.
  zandrel_notices(${CMAKE_BINARY_DIR}/NOTICES.txt "Zandrel in a web page: licences and notices
===========================================

The game's own licence comes first; then the libraries and the font that zandrel.wasm carries.
"
    ${PROJECT_SOURCE_DIR}/LICENSE ${ZANDREL_NOTICES_DIR}/SDL.txt ${ZANDREL_NOTICES_DIR}/FreeType.txt
    ${ZANDREL_NOTICES_DIR}/LiberationSans.txt)
  add_custom_target(${target}-page ALL DEPENDS ${copies})
endfunction()
