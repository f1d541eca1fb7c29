# The page's JavaScript libraries, from the npm registry: webm-muxer, which writes the WebM file
# of a clip made in the browser (web/clip-worker.js). Its package is checked against
# cmake/third-party.sha256 before it is unpacked, and its script put into PREFIX:
#
#   cmake -DPREFIX=<folder> -P cmake/PageLibraries.cmake
#
# The package comes from the folder named by $ZANDREL_THIRD_PARTY_ARCHIVES where it lies there,
# else from the cache folder (${XDG_CACHE_HOME:-~/.cache}/zandrel/archives/), where `npm pack`
# puts it the first time.
cmake_minimum_required(VERSION 3.25)

if(NOT PREFIX)
  message(FATAL_ERROR "Usage: cmake -DPREFIX=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(REPOSITORY "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
get_filename_component(PREFIX "${PREFIX}" ABSOLUTE BASE_DIR "${REPOSITORY}")
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(ARCHIVES "$ENV{XDG_CACHE_HOME}/zandrel/archives")
else()
  set(ARCHIVES "$ENV{HOME}/.cache/zandrel/archives")
endif()

set(PACKAGE webm-muxer)
set(VERSION 5.1.4)
set(NAME ${PACKAGE}-${VERSION}.tgz)
# The package's own script, for pages and workers alike: it defines the global WebMMuxer.
set(SCRIPT package/build/webm-muxer.js)

set(path "")
if(NOT "$ENV{ZANDREL_THIRD_PARTY_ARCHIVES}" STREQUAL "")
  get_filename_component(folder "$ENV{ZANDREL_THIRD_PARTY_ARCHIVES}" ABSOLUTE BASE_DIR "${REPOSITORY}")
  if(EXISTS "${folder}/${NAME}")
    set(path "${folder}/${NAME}")
  endif()
endif()
if(path STREQUAL "")
  set(path "${ARCHIVES}/${NAME}")
  if(NOT EXISTS "${path}")
    file(MAKE_DIRECTORY "${ARCHIVES}")
    find_program(NPM npm REQUIRED)
    message(STATUS "Fetching ${PACKAGE} ${VERSION} from the npm registry")
    execute_process(COMMAND ${NPM} pack ${PACKAGE}@${VERSION} --pack-destination "${ARCHIVES}"
                            --loglevel=error
                    OUTPUT_QUIET RESULT_VARIABLE packed)
    if(NOT packed EQUAL 0 OR NOT EXISTS "${path}")
      message(FATAL_ERROR "npm could not fetch ${PACKAGE}@${VERSION}: put ${NAME} into a folder "
                          "and name it in ZANDREL_THIRD_PARTY_ARCHIVES.")
    endif()
  endif()
endif()

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/third-party.sha256" KNOWN_SUMS REGEX "^[0-9a-f]+  ")
file(SHA256 "${path}" sum)
if(NOT "${sum}  ${NAME}" IN_LIST KNOWN_SUMS)
  message(FATAL_ERROR "${path} has SHA-256 ${sum}, which cmake/third-party.sha256 does not list "
                      "for ${NAME}: refusing to use it.")
endif()

set(work "${PREFIX}.work")
file(REMOVE_RECURSE "${work}")
file(ARCHIVE_EXTRACT INPUT "${path}" DESTINATION "${work}" PATTERNS ${SCRIPT})
file(MAKE_DIRECTORY "${PREFIX}")
file(COPY_FILE "${work}/${SCRIPT}" "${PREFIX}/webm-muxer.js" ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE "${work}")
message(STATUS "The page's libraries: ${PREFIX}")
