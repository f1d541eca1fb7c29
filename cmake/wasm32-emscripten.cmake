# Cross build for web browsers (WebAssembly) with Debian's emscripten package.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake -DZANDREL_THIRD_PARTY=<prefix>
#         -DZANDREL_HOST_TOOLS_DIR=<native build>/tools ...
# ZANDREL_THIRD_PARTY names the folder with the WebAssembly builds of SDL2, SDL2_mixer, SDL2_ttf
# and FreeType (cmake/ThirdParty.cmake makes it); emscripten's own ports are never used.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Ahead of emscripten's own folder, whose SDL2 package would switch its download-only SDL port on.
list(PREPEND CMAKE_FIND_ROOT_PATH ${ZANDREL_THIRD_PARTY})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZANDREL_THIRD_PARTY)
# The build machine's pkg-config files describe libraries WebAssembly cannot link (the asset
# generator's cairo): only our prefix's count.
set(ENV{PKG_CONFIG_LIBDIR} "${ZANDREL_THIRD_PARTY}/lib/pkgconfig")

# Debian's emscripten runs its JavaScript tools with a node that finds their modules only
# through NODE_PATH; every compile and link is started with it, whoever runs the build.
foreach(language C CXX)
  set(CMAKE_${language}_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_${language}_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endforeach()
