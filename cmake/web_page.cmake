# The browser's build of the game: velmo-pilvex.js and .wasm beside our own page
# (web/index.html) in the build folder, which any static file server can serve.
# Included by CMakeLists.txt in an emscripten build, after the game's libraries.
set(VELMO_WEB_PAGE ${CMAKE_SOURCE_DIR}/web/index.html)
set(VELMO_WEB_STORAGE ${CMAKE_SOURCE_DIR}/src/engine/platform/web/web_storage.js)
set(VELMO_WEB_CLIPBOARD ${CMAKE_SOURCE_DIR}/src/engine/platform/web/web_clipboard.js)
# SDL2's audio in the browser needs a few JavaScript library functions that nothing else names;
# scripts/web-deps.sh lists them in a file beside the libraries.
find_file(VELMO_WEB_LIBRARY_FUNCS js-library-funcs.json PATH_SUFFIXES share/velmo-pilvex REQUIRED)

add_executable(velmo-pilvex src/web_main.cpp)
target_link_libraries(velmo-pilvex PRIVATE game engine_sdl)
target_link_options(velmo-pilvex PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The progress file's folder lives in the browser's IndexedDB.
  -lidbfs.js
  "SHELL:--pre-js ${VELMO_WEB_STORAGE}"
  "SHELL:--pre-js ${VELMO_WEB_CLIPBOARD}"
  -sEXPORTED_RUNTIME_METHODS=ccall
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VELMO_WEB_LIBRARY_FUNCS}")
set_property(TARGET velmo-pilvex APPEND PROPERTY LINK_DEPENDS ${VELMO_WEB_STORAGE} ${VELMO_WEB_CLIPBOARD})

set(VELMO_WEB_PAGE_OUT ${CMAKE_BINARY_DIR}/index.html)
add_custom_command(OUTPUT ${VELMO_WEB_PAGE_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${VELMO_WEB_PAGE} ${VELMO_WEB_PAGE_OUT}
  DEPENDS ${VELMO_WEB_PAGE}
  COMMENT "The web page beside the game")
add_custom_target(web_page ALL DEPENDS ${VELMO_WEB_PAGE_OUT})
