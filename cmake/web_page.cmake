# The browser's build of the game: velmo-pilvex.js and .wasm, made into the site in
# site/ of the build folder (web/package.mjs: names that change with the content,
# precompressed copies, the page, its manifest, icons, offline worker and the tables of its
# own texts), which any static file server can serve (README: "Play in a browser").
# Included by CMakeLists.txt in an emscripten build, after the game's libraries.
set(VELMO_WEB_STORAGE ${CMAKE_SOURCE_DIR}/src/engine/platform/web/web_storage.js)
set(VELMO_WEB_PAGE_LIFE ${CMAKE_SOURCE_DIR}/src/engine/platform/web/web_page.js)
set(VELMO_WEB_CLIPBOARD ${CMAKE_SOURCE_DIR}/src/engine/platform/web/web_clipboard.js)
# SDL2's audio in the browser needs a few JavaScript library functions that nothing else names;
# scripts/web-deps.sh lists them in a file beside the libraries.
find_file(VELMO_WEB_LIBRARY_FUNCS js-library-funcs.json PATH_SUFFIXES share/velmo-pilvex REQUIRED)
# emscripten runs on Node.js, which also makes the site.
find_program(VELMO_NODE NAMES node nodejs REQUIRED)

add_executable(velmo-pilvex src/web_main.cpp)
target_link_libraries(velmo-pilvex PRIVATE game engine_sdl)
target_link_options(velmo-pilvex PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The progress file's folder lives in the browser's IndexedDB.
  -lidbfs.js
  "SHELL:--pre-js ${VELMO_WEB_STORAGE}"
  "SHELL:--pre-js ${VELMO_WEB_PAGE_LIFE}"
  "SHELL:--pre-js ${VELMO_WEB_CLIPBOARD}"
  -sEXPORTED_RUNTIME_METHODS=ccall
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VELMO_WEB_LIBRARY_FUNCS}")
set_property(TARGET velmo-pilvex APPEND PROPERTY LINK_DEPENDS ${VELMO_WEB_STORAGE} ${VELMO_WEB_PAGE_LIFE} ${VELMO_WEB_CLIPBOARD})

# The icons, painted by the game's own painter: the browser's tab (16, 32, 48), the
# manifest's (192, 512, and one to the edges for home screens that cut their own shape) and
# the one a phone's home screen takes from the page (180, to the edges).
set(web_icon_dir ${CMAKE_BINARY_DIR}/web-icons)
set(web_icons 16 32 48 192 512)
set(web_icon_args "")
set(web_icon_files "")
foreach(size ${web_icons})
  list(APPEND web_icon_args ${size} ${web_icon_dir}/${size}.png)
  list(APPEND web_icon_files ${web_icon_dir}/${size}.png)
endforeach()
list(APPEND web_icon_args --full 512 ${web_icon_dir}/maskable-512.png --full 180 ${web_icon_dir}/apple-180.png)
list(APPEND web_icon_files ${web_icon_dir}/maskable-512.png ${web_icon_dir}/apple-180.png)
add_custom_command(OUTPUT ${web_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_icon_dir}
  COMMAND ${VELMO_PAINT_ICON} ${web_icon_args}
  DEPENDS ${VELMO_PAINT_ICON}
  COMMENT "Painting the game's icons for the browser"
  VERBATIM)

# The page's own texts (web/texts.mjs) in every language of po/: one small table a
# language, checked as the game's are (English's holds the translators' template's texts).
set(web_text_dir ${CMAKE_BINARY_DIR}/web-texts)
set(web_text_files ${web_text_dir}/en.json)
foreach(po ${VELMO_PO_FILES})
  get_filename_component(language ${po} NAME_WE)
  string(REPLACE "_" "-" language ${language})
  list(APPEND web_text_files ${web_text_dir}/${language}.json)
endforeach()
add_custom_command(OUTPUT ${web_text_files}
  COMMAND ${VELMO_TRANSLATIONS} page ${VELMO_POT} ${web_text_dir} ${VELMO_TRANSLATIONS_GAPS} ${VELMO_PO_FILES}
  DEPENDS ${VELMO_POT} ${VELMO_PO_FILES} ${VELMO_TRANSLATIONS} ${VELMO_PO_DIR}/msgfmt.stamp
  COMMENT "Making the web page's tables of its texts"
  VERBATIM)

set(web_templates ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
                  ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/texts.mjs)
set(web_site ${CMAKE_BINARY_DIR}/site)
add_custom_command(OUTPUT ${web_site}/index.html ${web_site}.json
  COMMAND ${VELMO_NODE} ${CMAKE_SOURCE_DIR}/web/package.mjs --out ${web_site}
          --js $<TARGET_FILE:velmo-pilvex> --wasm ${CMAKE_BINARY_DIR}/velmo-pilvex.wasm
          --templates ${CMAKE_SOURCE_DIR}/web --icons ${web_icon_dir} --texts ${web_text_dir}
  DEPENDS velmo-pilvex $<TARGET_FILE:velmo-pilvex> ${web_templates} ${web_icon_files} ${web_text_files}
          ${CMAKE_SOURCE_DIR}/web/package.mjs
  COMMENT "Making the web site of the game"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${web_site}/index.html)
