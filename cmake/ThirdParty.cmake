# Builds the libraries the game links — SDL2, SDL2_mixer (WAV only), SDL2_ttf, FreeType and zlib —
# from their source archives for a target whose system does not provide them, as static
# libraries installed into one prefix:
#
#   cmake -DPLATFORM=windows|web -DPREFIX=<folder> -P cmake/ThirdParty.cmake
#
# The archives come from the folder named by $ZANDREL_THIRD_PARTY_ARCHIVES when it is set (a
# relative path counts from the repository's root), otherwise they are downloaded from the
# projects' release pages. Each one is checked against cmake/third-party.sha256 before it is
# unpacked: nothing unchecked is ever built.
#
# The installed prefix is cached in ${XDG_CACHE_HOME:-~/.cache}/zandrel/third-party/
# <target>-<key>, where the key hashes the archives' sums, this file and the target's
# compiler, so a second run builds nothing. PREFIX becomes a link to that folder.
cmake_minimum_required(VERSION 3.25)

if(NOT PLATFORM MATCHES "^(windows|web)$" OR NOT PREFIX)
  message(FATAL_ERROR "Usage: cmake -DPLATFORM=windows|web -DPREFIX=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(REPOSITORY "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
get_filename_component(PREFIX "${PREFIX}" ABSOLUTE BASE_DIR "${REPOSITORY}")
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(CACHE_ROOT "$ENV{XDG_CACHE_HOME}/zandrel")
else()
  set(CACHE_ROOT "$ENV{HOME}/.cache/zandrel")
endif()
set(JOBS 2)
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(JOBS "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
endif()

# --- the libraries, in build order, and where their archives come from ----------------------
# zlib before FreeType, which then uses it instead of its own copy: one zlib in the program.
set(LIBRARIES SDL2 zlib freetype SDL2_mixer SDL2_ttf)
set(SDL2_ARCHIVE SDL2-2.26.5.tar.gz)
set(SDL2_URL https://github.com/libsdl-org/SDL/releases/download/release-2.26.5)
set(freetype_ARCHIVE freetype-2.12.1.tar.gz)
set(freetype_URL https://download.savannah.gnu.org/releases/freetype)
set(SDL2_mixer_ARCHIVE SDL2_mixer-2.6.2.tar.gz)
set(SDL2_mixer_URL https://github.com/libsdl-org/SDL_mixer/releases/download/release-2.6.2)
set(SDL2_ttf_ARCHIVE SDL2_ttf-2.20.1.tar.gz)
set(SDL2_ttf_URL https://github.com/libsdl-org/SDL_ttf/releases/download/release-2.20.1)
set(zlib_ARCHIVE zlib-1.3.1.tar.gz)
set(zlib_URL https://github.com/madler/zlib/releases/download/v1.3.1)
# Built by a project of ours rather than its own (cmake/zlib/CMakeLists.txt says why).
set(zlib_PROJECT "${REPOSITORY}/cmake/zlib")

# --- the target: its configure step and what identifies its compiler -------------------------
# CONFIGURE runs `cmake` for one library (emcmake wraps it for the browser); TARGET_OPTIONS go
# to every library; COMPILER_ID enters the cache key, so a new compiler rebuilds.
if(PLATFORM STREQUAL "windows")
  set(TOOLCHAIN_FILE "${REPOSITORY}/cmake/x86_64-w64-mingw32.cmake")
  set(CONFIGURE "${CMAKE_COMMAND}")
  set(TARGET_OPTIONS "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
  execute_process(COMMAND x86_64-w64-mingw32-gcc-posix -dumpfullversion
                  OUTPUT_VARIABLE COMPILER_ID OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${TOOLCHAIN_FILE}" TOOLCHAIN_TEXT)
  string(APPEND COMPILER_ID "${TOOLCHAIN_TEXT}")
elseif(PLATFORM STREQUAL "web")
  # Debian's emscripten finds its JavaScript modules only through NODE_PATH.
  set(ENV{NODE_PATH} /usr/share/nodejs)
  find_program(EMCMAKE emcmake REQUIRED)
  set(CONFIGURE "${EMCMAKE}" "${CMAKE_COMMAND}")
  set(TARGET_OPTIONS)
  execute_process(COMMAND emcc --version
                  OUTPUT_VARIABLE COMPILER_ID OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()

# --- the archives, each checked before use --------------------------------------------------
# ZANDREL_WEB_DEPS is the variable's old name, read while the new one is unset.
set(ARCHIVES_FOLDER "$ENV{ZANDREL_THIRD_PARTY_ARCHIVES}")
if(ARCHIVES_FOLDER STREQUAL "" AND NOT "$ENV{ZANDREL_WEB_DEPS}" STREQUAL "")
  set(ARCHIVES_FOLDER "$ENV{ZANDREL_WEB_DEPS}")
  message(NOTICE "Note: ZANDREL_WEB_DEPS is the old name of ZANDREL_THIRD_PARTY_ARCHIVES; "
                 "it still works, but please set the new one.")
endif()
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/third-party.sha256" KNOWN_SUMS REGEX "^[0-9a-f]+  ")

# Sets ${library}_ARCHIVE_PATH to a checked copy of the library's archive and ${library}_SUM
# to its sum; stops the build when the archive is missing or unknown.
function(fetch_checked_archive library)
  set(name ${${library}_ARCHIVE})
  if(NOT ARCHIVES_FOLDER STREQUAL "")
    get_filename_component(folder "${ARCHIVES_FOLDER}" ABSOLUTE BASE_DIR "${REPOSITORY}")
    set(path "${folder}/${name}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${path} is missing (ZANDREL_THIRD_PARTY_ARCHIVES names ${folder})")
    endif()
  else()
    set(path "${CACHE_ROOT}/archives/${name}")
    if(NOT EXISTS "${path}")
      message(STATUS "Downloading ${${library}_URL}/${name}")
      file(DOWNLOAD "${${library}_URL}/${name}" "${path}.part" STATUS status TLS_VERIFY ON)
      list(GET status 0 code)
      if(NOT code EQUAL 0)
        file(REMOVE "${path}.part")
        message(FATAL_ERROR "Could not download ${name}: ${status}. Put the archives into a "
                            "folder and name it in ZANDREL_THIRD_PARTY_ARCHIVES.")
      endif()
      file(RENAME "${path}.part" "${path}")
    endif()
  endif()
  file(SHA256 "${path}" sum)
  if(NOT "${sum}  ${name}" IN_LIST KNOWN_SUMS)
    if(NOT folder)
      file(REMOVE "${path}") # our own download: the next run fetches it afresh
    endif()
    message(FATAL_ERROR "${path} has SHA-256 ${sum}, which cmake/third-party.sha256 does not "
                        "list for ${name}: refusing to build it.")
  endif()
  set(${library}_ARCHIVE_PATH "${path}" PARENT_SCOPE)
  set(${library}_SUM "${sum}" PARENT_SCOPE)
endfunction()

# --- what the browser leaves out -------------------------------------------------------------
# Every byte of the page is downloaded before the game starts: SDL without what a page never
# uses (haptics, sensors, power; HIDAPI, since pads come through the browser's Gamepad API; the
# dummy, offscreen and disk drivers; the C library's iconv, which brings the tables of Asian code
# pages, where SDL's own converts between the Unicode forms it needs), and FreeType with the
# TrueType driver and the monochrome renderer only (cmake/freetype/ftmodule.h, copied over
# FreeType's list of modules), without variable, colour, bitmap and SVG fonts or glyph names
# (the options header's defines named in _LEFT_OUT are taken out).
if(PLATFORM STREQUAL "web")
  set(SDL2_PLATFORM_OPTIONS -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF
      -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF
      -DSDL_SYSTEM_ICONV=OFF)
  set(freetype_OVERLAYS "${REPOSITORY}/cmake/freetype/ftmodule.h=include/freetype/config/ftmodule.h")
  set(freetype_OPTIONS_HEADER include/freetype/config/ftoption.h)
  set(freetype_LEFT_OUT TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_COLOR_LAYERS
      TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_BDF FT_CONFIG_OPTION_SVG
      FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST)
endif()

# --- the answers of the configure checks, known in advance -----------------------------------
# SDL's configure step asks the compiler some 160 questions (is there an alloca.h, a strtod, ...),
# each one a small program compiled and linked: for the browser, five minutes of emcc. The
# answers that one compiler gave to one library's checks are kept in
# cmake/third-party-checks/<target>-<library>.cmake, whose first line names both by a key; when
# they are this compiler and archive, the answers are loaded and the questions skipped (the
# generated configuration is the same, byte for byte). Otherwise every check runs, and its
# answers are written to <the installed prefix>/checks/, from where they can be copied over.
set(CHECKS_FOLDER "${CMAKE_CURRENT_LIST_DIR}/third-party-checks")

# Sets ${out} to the line that heads the answers of this compiler for this library's archive.
function(checks_key_line library out)
  string(SHA256 key "${COMPILER_ID}\n${${library}_SUM}")
  string(SUBSTRING "${key}" 0 16 key)
  set(${out} "# zandrel third-party checks ${key}" PARENT_SCOPE)
endfunction()

# Sets ${out} to the -C option that loads the library's known answers, or to nothing.
function(known_checks_option library out)
  set(${out} "" PARENT_SCOPE)
  set(checks "${CHECKS_FOLDER}/${PLATFORM}-${library}.cmake")
  if(EXISTS "${checks}")
    checks_key_line(${library} key_line)
    file(STRINGS "${checks}" first_line LIMIT_COUNT 1)
    if(first_line STREQUAL key_line)
      set(${out} "-C${checks}" PARENT_SCOPE)
    else()
      message(STATUS "${checks} answers for another compiler or archive: checking afresh")
    endif()
  endif()
endfunction()

# Writes the answers of the checks that configured ${build_dir} (the cache entries that CMake's
# check modules leave, each under a "//Have ..." or "//Test ..." comment), if any, to ${file}.
function(write_checks library build_dir file)
  set(text "")
  file(STRINGS "${build_dir}/CMakeCache.txt" lines REGEX "^//(Have|Test) |^[A-Za-z0-9_]+:INTERNAL=[A-Za-z0-9_./+-]*$")
  set(after_check_comment FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^//")
      set(after_check_comment TRUE)
    elseif(after_check_comment AND line MATCHES "^([A-Za-z0-9_]+):INTERNAL=(.*)$")
      string(APPEND text "set(${CMAKE_MATCH_1} \"${CMAKE_MATCH_2}\" CACHE INTERNAL \"\")\n")
      set(after_check_comment FALSE)
    else()
      set(after_check_comment FALSE)
    endif()
  endforeach()
  if(text) # a library without checks has nothing to keep
    checks_key_line(${library} key_line)
    file(WRITE "${file}" "${key_line}\n${text}")
  endif()
endfunction()

set(KEY_TEXT "${PLATFORM}\n${COMPILER_ID}\n")
foreach(library IN LISTS LIBRARIES)
  fetch_checked_archive(${library})
  string(APPEND KEY_TEXT "${${library}_SUM}\n")
endforeach()
file(READ "${CMAKE_CURRENT_LIST_FILE}" BUILDER_TEXT)
file(READ "${zlib_PROJECT}/CMakeLists.txt" ZLIB_PROJECT_TEXT)
string(APPEND BUILDER_TEXT "${ZLIB_PROJECT_TEXT}")
foreach(library IN LISTS LIBRARIES)
  set(checks "${CHECKS_FOLDER}/${PLATFORM}-${library}.cmake")
  if(EXISTS "${checks}")
    file(READ "${checks}" checks_text)
    string(APPEND BUILDER_TEXT "${checks_text}")
  endif()
  foreach(overlay IN LISTS ${library}_OVERLAYS)
    string(REGEX REPLACE "=.*" "" overlay "${overlay}")
    file(READ "${overlay}" overlay_text)
    string(APPEND BUILDER_TEXT "${overlay_text}")
  endforeach()
endforeach()
string(SHA256 KEY "${KEY_TEXT}${BUILDER_TEXT}")
string(SUBSTRING "${KEY}" 0 16 KEY)
set(INSTALL_DIR "${CACHE_ROOT}/third-party/${PLATFORM}-${KEY}")

# --- how each library is configured ----------------------------------------------------------
set(SDL2_OPTIONS -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ${SDL2_PLATFORM_OPTIONS})
set(freetype_OPTIONS -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    -DZLIB_INCLUDE_DIR=${INSTALL_DIR}/include -DZLIB_LIBRARY=${INSTALL_DIR}/lib/libz.a)
# The game's sounds are WAV data in memory; every other format and its decoders stay out.
# SDL2_DIR keeps the mixer and ttf builds on our SDL2 rather than a system or sysroot one.
set(SDL2_mixer_OPTIONS -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
    -DSDL2_DIR=${INSTALL_DIR}/lib/cmake/SDL2)
set(SDL2_ttf_OPTIONS -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
    -DSDL2_DIR=${INSTALL_DIR}/lib/cmake/SDL2
    -DFREETYPE_LIBRARY=${INSTALL_DIR}/lib/libfreetype.a
    -DFREETYPE_INCLUDE_DIRS=${INSTALL_DIR}/include/freetype2)

# --- build, unless the cache already holds it ------------------------------------------------
# Runs one step, its output kept in a log; on failure shows the log's end and stops.
function(run_step log)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE "${log}" ERROR_FILE "${log}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(STRINGS "${log}" lines)
    list(LENGTH lines count)
    math(EXPR first "${count} > 60 ? ${count} - 60 : 0")
    list(SUBLIST lines ${first} -1 tail)
    list(JOIN tail "\n" tail)
    message(FATAL_ERROR "${tail}\nFailed (${result}); the whole log is ${log}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${CACHE_ROOT}/third-party")
# Another build of the same libraries waits here rather than building them a second time.
file(LOCK "${INSTALL_DIR}.lock" GUARD PROCESS TIMEOUT 7200)
if(EXISTS "${INSTALL_DIR}/.complete")
  message(STATUS "Third-party libraries for ${PLATFORM}: cached in ${INSTALL_DIR}")
else()
  # A build cut off half way leaves no .complete mark: start that one afresh.
  set(WORK_DIR "${INSTALL_DIR}.work")
  file(REMOVE_RECURSE "${INSTALL_DIR}" "${WORK_DIR}")
  foreach(library IN LISTS LIBRARIES)
    string(TIMESTAMP started "%s")
    message(STATUS "Building ${library} for ${PLATFORM}")
    file(ARCHIVE_EXTRACT INPUT "${${library}_ARCHIVE_PATH}" DESTINATION "${WORK_DIR}/source")
    string(REGEX REPLACE "\\.tar\\.gz$" "" source_dir "${${library}_ARCHIVE}")
    set(source_dir "${WORK_DIR}/source/${source_dir}")
    set(build_dir "${WORK_DIR}/build/${library}")
    set(project_dir "${source_dir}")
    if(DEFINED ${library}_PROJECT)
      set(project_dir "${${library}_PROJECT}")
    endif()
    foreach(overlay IN LISTS ${library}_OVERLAYS)
      string(REPLACE "=" ";" overlay "${overlay}")
      list(GET overlay 0 from)
      list(GET overlay 1 to)
      file(COPY_FILE "${from}" "${source_dir}/${to}")
    endforeach()
    if(${library}_LEFT_OUT)
      set(header "${source_dir}/${${library}_OPTIONS_HEADER}")
      file(READ "${header}" text)
      foreach(define IN LISTS ${library}_LEFT_OUT)
        string(REGEX REPLACE "\n#define ${define}[^\n]*\n" "\n/* ${define} left out */\n" edited "${text}")
        if(edited STREQUAL text)
          message(FATAL_ERROR "${header} has no #define ${define} to take out")
        endif()
        set(text "${edited}")
      endforeach()
      file(WRITE "${header}" "${text}")
    endif()
    known_checks_option(${library} known_checks)
    run_step("${WORK_DIR}/${library}-configure.log"
      ${CONFIGURE} ${known_checks} -S "${project_dir}" -B "${build_dir}" -G Ninja
      "-DZANDREL_SOURCE_DIR=${source_dir}" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
      "-DCMAKE_INSTALL_PREFIX=${INSTALL_DIR}" "-DZANDREL_THIRD_PARTY=${INSTALL_DIR}"
      ${TARGET_OPTIONS} ${${library}_OPTIONS})
    if(NOT known_checks)
      write_checks(${library} "${build_dir}" "${INSTALL_DIR}/checks/${PLATFORM}-${library}.cmake")
    endif()
    run_step("${WORK_DIR}/${library}-build.log"
      "${CMAKE_COMMAND}" --build "${build_dir}" --parallel ${JOBS})
    run_step("${WORK_DIR}/${library}-install.log" "${CMAKE_COMMAND}" --install "${build_dir}")
    string(TIMESTAMP finished "%s")
    math(EXPR seconds "${finished} - ${started}")
    message(STATUS "Built ${library} in ${seconds} s")
  endforeach()
  file(WRITE "${INSTALL_DIR}/.complete" "${KEY_TEXT}")
  file(REMOVE_RECURSE "${WORK_DIR}")
endif()
file(LOCK "${INSTALL_DIR}.lock" RELEASE)

get_filename_component(PREFIX_PARENT "${PREFIX}" DIRECTORY)
file(MAKE_DIRECTORY "${PREFIX_PARENT}")
if(IS_SYMLINK "${PREFIX}")
  file(REMOVE "${PREFIX}")
elseif(EXISTS "${PREFIX}")
  message(FATAL_ERROR "${PREFIX} exists and is not a link: move it away first")
endif()
file(CREATE_LINK "${INSTALL_DIR}" "${PREFIX}" SYMBOLIC)
message(STATUS "Third-party prefix for ${PLATFORM}: ${PREFIX} -> ${INSTALL_DIR}")
