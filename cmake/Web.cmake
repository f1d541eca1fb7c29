# The browser build's settings (included when building with cmake/wasm32-emscripten.cmake).

# The game signals its errors and its quit request with exceptions; WebAssembly SIMD lets the
# per-frame pixel loops (platform/GKSurface.cpp, platform/PageConversion.cpp) vectorise.
add_compile_options(-fexceptions -msimd128)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/StdCompat.h>")
add_link_options(-fexceptions)

# The third-party libraries, whose functions Asyncify leaves uninstrumented
# (cmake/AsyncifyRemoveList.cmake says why).
set(ZANDREL_WEB_LIBRARIES)
foreach(library SDL2 SDL2_mixer SDL2_ttf freetype z)
  list(APPEND ZANDREL_WEB_LIBRARIES ${ZANDREL_THIRD_PARTY}/lib/lib${library}.a)
endforeach()
find_program(ZANDREL_WASM_OPT wasm-opt REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# Settings for a program built for the web. ENVIRONMENT is `web,worker` for the game's page (a
# clip is made by the program in a worker of its own, web/clip-worker.js) and `node` for
# programs run on the command line (the whole-game replay).
function(zandrel_web_program target environment)
  set(options
    "-sENVIRONMENT=${environment}"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # WebGL's extensions are not all switched on when the context is made (a twentieth of a
    # second at the start): SDL's renderer draws the picture with WebGL 1 alone.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    "--js-library=${CMAKE_SOURCE_DIR}/platform/web/host.js" -lidbfs.js
    "--js-library=${CMAKE_SOURCE_DIR}/clips/web/clip-library.js"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']")

  # Asyncify's remove list names only the functions that the program still has when Asyncify
  # runs: the linker drops what nothing calls, the optimizer inlines and merges, two thirds of
  # the libraries' functions in all, and Asyncify warns of every name the program lacks, which
  # filled the build's log with warnings that said nothing. Only a link tells which are left, so
  # the program is linked and optimised once more as it is (a few seconds), without Asyncify,
  # which drops no function, and with its functions' names kept: the list is the libraries'
  # functions among them.
  set(trial ${target}-asyncify-trial)
  # The program's sources and settings as the build ends up with them, whatever is added to it
  # after this call.
  add_executable(${trial} EXCLUDE_FROM_ALL "$<TARGET_PROPERTY:${target},SOURCES>")
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    set_property(TARGET ${trial} PROPERTY ${property} "$<TARGET_PROPERTY:${target},${property}>")
  endforeach()
  target_link_libraries(${trial} PRIVATE "$<TARGET_PROPERTY:${target},LINK_LIBRARIES>")
  target_link_options(${trial} PRIVATE ${options} --profiling-funcs)
  set_target_properties(${trial} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${trial}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/host.js;${CMAKE_SOURCE_DIR}/clips/web/clip-library.js")
  set(remove_list ${CMAKE_CURRENT_BINARY_DIR}/${trial}/asyncify-remove-list.txt)
  list(JOIN ZANDREL_WEB_LIBRARIES "," archives)
  add_custom_command(OUTPUT ${remove_list}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DWASM_OPT=${ZANDREL_WASM_OPT} -DARCHIVES=${archives}
            -DPROGRAM=$<TARGET_FILE_DIR:${trial}>/${trial}.wasm -DOUTPUT=${remove_list}
            -P ${CMAKE_SOURCE_DIR}/cmake/AsyncifyRemoveList.cmake
    DEPENDS ${trial} ${ZANDREL_WEB_LIBRARIES} ${CMAKE_SOURCE_DIR}/cmake/AsyncifyRemoveList.cmake
    COMMENT "Listing the third-party functions of ${target} that never suspend the game")
  add_custom_target(${target}-asyncify-remove-list DEPENDS ${remove_list})

  target_link_options(${target} PRIVATE ${options}
    # A sleep or a present suspends the game and hands the browser its thread (Asyncify), so
    # the blocking screens (waits, fades, name entry) run as they are.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_IMPORTS=['zandrel_host_rest','zandrel_host_next_animation_frame','zandrel_clip_frame']"
    -sASYNCIFY_REMOVE=@${remove_list})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/host.js
               ${CMAKE_SOURCE_DIR}/clips/web/clip-library.js ${remove_list})
  add_dependencies(${target} ${target}-asyncify-remove-list)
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

# The page around the game (web/): copied beside zandrel.js and zandrel.wasm, with the service
# worker that keeps them for later visits, their Brotli and gzip copies for the servers that send
# those (zandrel-scores --web), and, built on request, the zip for game portals.
function(zandrel_web_page target)
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  # Templates (the service worker's) are written below, not copied.
  list(FILTER page_files EXCLUDE REGEX "\\.in$")
  set(names)
  foreach(file IN LISTS page_files)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name} DEPENDS ${file})
    list(APPEND names ${name})
  endforeach()
  # The game's own icon, as the asset generator draws it: small for the tab, large for home
  # screens and the installed app. PNG files, which every browser takes: the Windows .ico, which
  # holds every size, would be most of the page's download besides the program.
  foreach(size 32 256)
    list(APPEND icons "icons/hicolor/${size}x${size}/apps/zandrel.png=zandrel-${size}.png")
  endforeach()
  foreach(icon ${icons})
    string(REPLACE "=" ";" icon "${icon}")
    list(GET icon 0 from)
    list(GET icon 1 name)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${GENERATED_ASSETS_DIR}/${from} ${CMAKE_BINARY_DIR}/${name}
      DEPENDS ${GENERATED_ASSETS_DIR}/${from} zandrel-icons)
    list(APPEND names ${name})
  endforeach()
  # The page's own libraries (cmake/PageLibraries.cmake): the muxer of the clips made in the page.
  if(NOT ZANDREL_PAGE_LIBRARIES OR NOT EXISTS ${ZANDREL_PAGE_LIBRARIES}/webm-muxer.js)
    message(FATAL_ERROR "The page needs its libraries: cmake -DPREFIX=<folder> -P "
                        "cmake/PageLibraries.cmake, then -DZANDREL_PAGE_LIBRARIES=<folder>")
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/webm-muxer.js
    COMMAND ${CMAKE_COMMAND} -E copy ${ZANDREL_PAGE_LIBRARIES}/webm-muxer.js ${CMAKE_BINARY_DIR}/webm-muxer.js
    DEPENDS ${ZANDREL_PAGE_LIBRARIES}/webm-muxer.js)
  list(APPEND names webm-muxer.js)
  # The notices of what zandrel.wasm and the page carry, linked from the page.
  zandrel_notices(${CMAKE_BINARY_DIR}/NOTICES.txt "Zandrel in a web page: licences and notices
===========================================

The game's own licence comes first; then the libraries and the font that zandrel.wasm carries,
and the page's own library.
"
    ${PROJECT_SOURCE_DIR}/LICENSE ${ZANDREL_NOTICES_DIR}/SDL.txt ${ZANDREL_NOTICES_DIR}/FreeType.txt
    ${ZANDREL_NOTICES_DIR}/LiberationSans.txt ${ZANDREL_NOTICES_DIR}/webm-muxer.txt)
  list(APPEND names NOTICES.txt)
  set(copies ${names})
  list(TRANSFORM copies PREPEND ${CMAKE_BINARY_DIR}/)

  # The service worker, naming every file of this build with its checksum.
  list(APPEND names ${target}.js ${target}.wasm)
  list(JOIN names "," name_list)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_BINARY_DIR} -DFILES=${name_list}
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    DEPENDS ${copies} $<TARGET_FILE:${target}> ${CMAKE_SOURCE_DIR}/web/sw.js.in
            ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    COMMENT "Writing the service worker for this build's files")
  list(APPEND names sw.js)

  # Every text and the WebAssembly compressed at the highest levels, once per build: the score
  # service sends these copies as they are. Without brotli or gzip on the build machine the page
  # is sent uncompressed.
  find_program(BROTLI_PROGRAM brotli)
  find_program(GZIP_PROGRAM gzip)
  set(compressed)
  foreach(name IN LISTS names)
    if(NOT name MATCHES "\\.(html|js|css|txt|webmanifest|wasm)$")
      continue()
    endif()
    set(file ${CMAKE_BINARY_DIR}/${name})
    # zandrel.js and zandrel.wasm are the link's output.
    set(source ${file})
    if(name MATCHES "^${target}\\.(js|wasm)$")
      set(source $<TARGET_FILE:${target}>)
    endif()
    if(BROTLI_PROGRAM)
      add_custom_command(OUTPUT ${file}.br
        COMMAND ${BROTLI_PROGRAM} --best --force --output=${file}.br ${file} DEPENDS ${source})
      list(APPEND compressed ${file}.br)
    endif()
    if(GZIP_PROGRAM)
      add_custom_command(OUTPUT ${file}.gz
        COMMAND ${GZIP_PROGRAM} --best --no-name --force --keep ${file} DEPENDS ${source})
      list(APPEND compressed ${file}.gz)
    endif()
  endforeach()
  if(NOT BROTLI_PROGRAM OR NOT GZIP_PROGRAM)
    message(STATUS "brotli or gzip is missing: the page's compressed copies are not written")
  endif()
  add_custom_target(${target}-page ALL DEPENDS ${copies} ${CMAKE_BINARY_DIR}/sw.js ${compressed})

  # The page for game portals (itch.io and the like): one zip with index.html at its root, only
  # relative addresses, the licences inside.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${target}-web.zip
    COMMAND ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${target}-web.zip --format=zip
            --mtime=${ZANDREL_RELEASE_DATE} ${names}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${copies} ${CMAKE_BINARY_DIR}/sw.js $<TARGET_FILE:${target}>
    COMMENT "Packing ${target}-web.zip")
  add_custom_target(${target}-web-zip DEPENDS ${CMAKE_BINARY_DIR}/${target}-web.zip)
endfunction()
