# Cross compiling for 64-bit Windows with Debian's MinGW-w64 compilers (POSIX thread model,
# which libstdc++'s std::thread and friends need).
#
# ZANDREL_THIRD_PARTY names the folder holding the Windows builds of SDL2, SDL2_mixer, SDL2_ttf
# and FreeType (cmake/ThirdParty.cmake makes it). Libraries, headers and packages are looked up
# only there and in the MinGW root, never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${ZANDREL_THIRD_PARTY})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile projects read this file again; they need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZANDREL_THIRD_PARTY)
# pkg-config, too, must not offer the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${ZANDREL_THIRD_PARTY}/lib/pkgconfig")

# One self-contained executable: the C and C++ run-time libraries and winpthread go inside.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
