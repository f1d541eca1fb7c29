# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu compilers against a Debian
# arm64 sysroot (scripts/test-arm64 makes one). Tests run under qemu-aarch64.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DZANDREL_SYSROOT=<folder>
#         -DZANDREL_HOST_TOOLS_DIR=<native build>/tools ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# try_compile projects read the toolchain file again: hand the sysroot on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZANDREL_SYSROOT)
if(NOT ZANDREL_SYSROOT AND DEFINED ENV{ZANDREL_SYSROOT})
  set(ZANDREL_SYSROOT $ENV{ZANDREL_SYSROOT})
endif()
if(NOT IS_DIRECTORY "${ZANDREL_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "ZANDREL_SYSROOT must name a Debian arm64 sysroot (see scripts/test-arm64)")
endif()

set(CMAKE_SYSROOT ${ZANDREL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${ZANDREL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's cross compiler searches the sysroot's multiarch header folder by itself, but its
# linker needs to be told where the libraries' own dependencies are.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${ZANDREL_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${ZANDREL_SYSROOT}/lib/aarch64-linux-gnu")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZANDREL_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${ZANDREL_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZANDREL_SYSROOT}/usr/share/pkgconfig")

# ctest and gtest_discover_tests run the test programs through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;${ZANDREL_SYSROOT})
