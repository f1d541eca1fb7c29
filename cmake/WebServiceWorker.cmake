# Writes the page's service worker for the files of one build:
#   cmake -DFOLDER=<build-web> -DFILES=<name,name,...> -DTEMPLATE=web/sw.js.in -P cmake/WebServiceWorker.cmake
# FOLDER/sw.js gets every file's SHA-256 sum and the build's version, a hash of all of them: any
# changed file makes a new worker, which the browser installs in place of the old one.
if(NOT FOLDER OR NOT FILES OR NOT TEMPLATE)
  message(FATAL_ERROR "Usage: cmake -DFOLDER=<folder> -DFILES=<names> -DTEMPLATE=<sw.js.in> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

string(REPLACE "," ";" FILES "${FILES}")
list(SORT FILES)
set(sums "")
set(entries "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${FOLDER}/${name}")
    message(FATAL_ERROR "${FOLDER}/${name} is missing")
  endif()
  file(SHA256 "${FOLDER}/${name}" sum)
  string(APPEND sums "${name} ${sum}\n")
  list(APPEND entries "\n    \"${name}\": \"${sum}\"")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 version)
list(JOIN entries "," entries)
set(ZANDREL_BUILD "{\n  \"version\": \"${version}\",\n  \"files\": {${entries}\n  }\n}")
configure_file("${TEMPLATE}" "${FOLDER}/sw.js" @ONLY)
