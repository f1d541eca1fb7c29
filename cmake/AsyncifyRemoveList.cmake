# Writes the functions of static libraries, one name a line, for emcc's -sASYNCIFY_REMOVE=@FILE:
#   cmake -DNM=<emnm> -DARCHIVES=<lib.a,lib.a,...> -DOUTPUT=<file> -P cmake/AsyncifyRemoveList.cmake
# Asyncify instruments every function that may lie on the way to a suspending call, and takes
# any call through a pointer to be such a way. C libraries full of such calls (SDL2, FreeType)
# would be instrumented nearly whole, their code half as large again, although none of their
# functions ever suspends the game in the page (platform/web/WebHost.cpp tells SDL not to).
if(NOT NM OR NOT ARCHIVES OR NOT OUTPUT)
  message(FATAL_ERROR "Usage: cmake -DNM=<nm> -DARCHIVES=<a,b> -DOUTPUT=<file> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
string(REPLACE "," ";" ARCHIVES "${ARCHIVES}")
set(names)
foreach(archive IN LISTS ARCHIVES)
  execute_process(COMMAND ${NM} --defined-only ${archive}
                  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  # "00000123 T name" for a function, t for one local to its file.
  string(REGEX MATCHALL "[ \t][Tt] [^\n]+" functions "${listing}")
  foreach(function IN LISTS functions)
    string(REGEX REPLACE "^[ \t][Tt] " "" function "${function}")
    list(APPEND names "${function}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names "\n" text)
file(WRITE "${OUTPUT}" "${text}\n")
