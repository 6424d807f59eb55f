# CMake toolchain for the web build: Debian's emscripten toolchain file, with one change
# that makes configuring quicker. emscripten's file runs `emcc -v` twice whenever it is read
# without the compiler version known, and it is read again for every configure check;
# handing the versions on to the check projects saves those two compiler starts per check
# (SDL2 makes about 160 checks). Use it in place of `emcmake`:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake ...
# VELMO_EMSCRIPTEN_ROOT (variable or environment) points at another emscripten install.

if(NOT VELMO_EMSCRIPTEN_ROOT)
  if(DEFINED ENV{VELMO_EMSCRIPTEN_ROOT})
    set(VELMO_EMSCRIPTEN_ROOT "$ENV{VELMO_EMSCRIPTEN_ROOT}")
  else()
    set(VELMO_EMSCRIPTEN_ROOT /usr/share/emscripten)
  endif()
endif()

include("${VELMO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
     VELMO_EMSCRIPTEN_ROOT CMAKE_C_COMPILER_VERSION EMSCRIPTEN_VERSION)
