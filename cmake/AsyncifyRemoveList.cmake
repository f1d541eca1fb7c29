# Writes the functions of static libraries that a linked program has, one name a line, for
# emcc's -sASYNCIFY_REMOVE=@FILE:
#   cmake -DNM=<emnm> -DWASM_OPT=<wasm-opt> -DARCHIVES=<lib.a,lib.a,...> -DPROGRAM=<program.wasm>
#         -DOUTPUT=<file> -P cmake/AsyncifyRemoveList.cmake
# Asyncify instruments every function that may lie on the way to a suspending call, and takes
# any call through a pointer to be such a way. C libraries full of such calls (SDL2, FreeType)
# would be instrumented nearly whole, their code half as large again, although none of their
# functions ever suspends the game in the page (platform/web/WebHost.cpp tells SDL not to).
# PROGRAM is the program linked and optimised without Asyncify, with its functions' names
# (cmake/Web.cmake): of the libraries' functions, two thirds are never called or are inlined,
# and Asyncify warns of every name in the list that the program lacks.
cmake_policy(VERSION 3.25)
if(NOT NM OR NOT WASM_OPT OR NOT ARCHIVES OR NOT PROGRAM OR NOT OUTPUT)
  message(FATAL_ERROR "Usage: cmake -DNM=<nm> -DWASM_OPT=<wasm-opt> -DARCHIVES=<a,b> -DPROGRAM=<wasm> -DOUTPUT=<file> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# The program's functions, "index:name" a line; of them, those named as C names them (a C++
# name's brackets would break a CMake list).
execute_process(COMMAND ${WASM_OPT} --all-features --print-function-map ${PROGRAM} -o /dev/null
                OUTPUT_FILE ${OUTPUT}.functions ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WASM_OPT} could not read ${PROGRAM}: ${errors}")
endif()
file(STRINGS ${OUTPUT}.functions entries REGEX "^[0-9]+:[A-Za-z_][A-Za-z0-9_]*$")
list(TRANSFORM entries REPLACE "^[0-9]+:" "")

string(REPLACE "," ";" ARCHIVES "${ARCHIVES}")
set(names)
foreach(archive IN LISTS ARCHIVES)
  # Members without symbols (a platform's files compiled empty) are said so on the error stream.
  execute_process(COMMAND ${NM} --defined-only ${archive}
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${archive}: ${errors}")
  endif()
  # "00000123 T name" for a function, t for one local to its file.
  string(REGEX MATCHALL "[ \t][Tt] [^\n]+" functions "${listing}")
  foreach(function IN LISTS functions)
    string(REGEX REPLACE "^[ \t][Tt] " "" function "${function}")
    if(function IN_LIST entries)
      list(APPEND names "${function}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names "\n" text)
file(WRITE "${OUTPUT}" "${text}\n")
